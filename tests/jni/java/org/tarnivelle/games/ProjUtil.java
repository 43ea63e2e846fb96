package org.tarnivelle.games;

/** The test host's device and link helpers. It has no playVibration, on purpose. */
public final class ProjUtil {
    static String lastUrl;
    static String model = "GT-I9100";
    static String deviceId = "设备-😀";
    static String pushId;
    static boolean throwOnOpen;

    private ProjUtil() {}

    public static void openURL(String url) {
        if (throwOnOpen) throw new IllegalStateException("no browser");
        lastUrl = url;
    }

    public static String getDeviceModel() {
        return model;
    }

    public static String getAndroidDeviceID() {
        return deviceId;
    }

    public static void registPushNotification(String id) {
        pushId = id;
    }
}
