package org.tarnivelle.games;

/** The test host's connectivity checker. It has no isServerWorking, on purpose. */
public final class ConnectChecker {
    static int started;

    private ConnectChecker() {}

    public static void initConnectCheck() {
        started++;
    }

    public static boolean isInternetWorking() {
        return true;
    }
}
