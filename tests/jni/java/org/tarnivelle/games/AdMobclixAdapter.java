package org.tarnivelle.games;

/** The test host's side of one ad network: only its event callback. */
public final class AdMobclixAdapter {
    private AdMobclixAdapter() {}

    public static native void AdMobclixCallback(int event);
}
