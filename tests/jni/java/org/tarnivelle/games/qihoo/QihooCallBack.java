package org.tarnivelle.games.qihoo;

/** The test host's friend-invite platform: the callbacks its SDK would make. */
public final class QihooCallBack {
    private QihooCallBack() {}

    public static native void doSdkCheckAutoLoginCallBack(boolean loggedIn);

    public static native void doSdkLoginCallback(boolean loggedIn);

    public static native void doSdkGetContactContentCallBack(String json);

    public static native void doSdkInviteFriendCallback(String json, int result);

    public static native void doSdkInviteFriendCallbackNoInternet();
}
