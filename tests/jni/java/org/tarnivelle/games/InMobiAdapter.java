package org.tarnivelle.games;

/** The test host's side of one ad network: only its event callback. */
public final class InMobiAdapter {
    private InMobiAdapter() {}

    public static native void InMobiCallback(int event);
}
