package org.tarnivelle.games;

/** The test host's side of one ad network: only its event callback. */
public final class MMediaAdapter {
    private MMediaAdapter() {}

    public static native void MMediaCallback(int event);
}
