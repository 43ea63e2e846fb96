package org.tarnivelle.games;

/** Test-only entry points: each starts one game call into the host, so Java can check it. */
final class Probe {
    private Probe() {}

    static native void showAlert(String title, String message, String tag, String first, String second);
    static native void observe(String tag);
    /** "tag:index" of the last answer an observed tag received, or null. */
    static native String lastAnswer();
    static native boolean internet();
    static native boolean serverWorking(String url);
    static native boolean music();
    static native boolean openURL(String url);
    static native String deviceId();
    static native boolean samsung();
    static native boolean exit();
    static native boolean moreGames();
    static native void vibrate();
    static native void initFB();
    /** Asks the host for the device id `times` times within one native call. */
    static native int repeatDeviceId(int times);
}
