package org.tarnivelle.games.qihoo;

/** The test host's friend-invite platform: only its login callback. */
public final class QihooCallBack {
    private QihooCallBack() {}

    public static native void doSdkLoginCallback(int loggedIn);
}
