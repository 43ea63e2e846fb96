package org.tarnivelle.games;

/** The test host's side of one ad network: only its event callback. */
public final class AdTapitAdapter {
    private AdTapitAdapter() {}

    public static native void AdTapitCallback(int event);
}
