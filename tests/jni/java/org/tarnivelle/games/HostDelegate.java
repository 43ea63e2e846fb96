package org.tarnivelle.games;

/** The test host's switches and exit dialog. It has no viewMoreGames, on purpose. */
public final class HostDelegate {
    static int exitAsked;

    private HostDelegate() {}

    public static boolean isMusicEnabled() {
        return true;
    }

    public static void exit() {
        exitAsked++;
    }

    public static native void exitResponse(int answer);
}
