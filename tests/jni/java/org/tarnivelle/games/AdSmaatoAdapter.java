package org.tarnivelle.games;

/** The test host's side of one ad network: only its event callback. */
public final class AdSmaatoAdapter {
    private AdSmaatoAdapter() {}

    public static native void AdSmaatoCallback(int event);
}
