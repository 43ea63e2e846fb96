package org.tarnivelle.games;

import java.util.ArrayList;
import java.util.List;

/** The test host's Facebook delegate: records what the game asks and answers isLogin as told. */
public final class FBDelegate {
    static final List<String> calls = new ArrayList<>();
    static boolean loggedIn;

    private FBDelegate() {}

    private static void record(String call) {
        calls.add(call);
    }

    static String last(String method) {
        for (int i = calls.size() - 1; i >= 0; i--)
            if (calls.get(i).startsWith(method + "(")) return calls.get(i);
        return null;
    }

    public static void initFB(String savedId, String settingId) {
        record("initFB(" + savedId + "|" + settingId + ")");
    }

    public static boolean isLogin() {
        return loggedIn;
    }

    public static void checkFBAppIdChange() {
        record("checkFBAppIdChange()");
    }

    public static void loginAndCheckFBAppId(String appId) {
        record("loginAndCheckFBAppId(" + appId + ")");
    }

    public static void logout(int forced) {
        record("logout(" + forced + ")");
        loggedIn = false;
    }

    public static void inviteFriends(String ids, String message) {
        record("inviteFriends(" + ids + "|" + message + ")");
    }

    public static void inviteMaxNumFriends(String ids, String message) {
        record("inviteMaxNumFriends(" + ids + "|" + message + ")");
    }

    public static void dialogFeed(String fields) {
        record("dialogFeed(" + fields + ")");
    }

    public static void publishScore(String path, String count) {
        record("publishScore(" + path + "|" + count + ")");
    }

    public static void detectLike(String pageId) {
        record("detectLike(" + pageId + ")");
    }

    public static void openFanPage(String link, String text) {
        record("openFanPage(" + link + "|" + text + ")");
    }

    public static native void callBackFBFlow(int code, String data);

    public static native void callBackOpenOrCloseLoadingLayer(int command);
}
