package org.tarnivelle.games;

/** The test host's side of one ad network: only its event callback. */
public final class AdMobAdapter {
    private AdMobAdapter() {}

    public static native void AdMobCallback(int event);
}
