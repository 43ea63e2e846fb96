package org.tarnivelle.games;

/** The test host's side of one ad network: only its event callback. */
public final class AdMoPubAdapter {
    private AdMoPubAdapter() {}

    public static native void AdMoPubCallBack(int event);
}
