package org.tarnivelle.games;

/** The test host's alerts: remembers the last one the game asked for. */
public final class AlertDelegate {
    static String title, message, tag, buttons;
    static int shown;

    private AlertDelegate() {}

    public static void showAlert(String title, String message, String tag, String buttons) {
        AlertDelegate.title = title;
        AlertDelegate.message = message;
        AlertDelegate.tag = tag;
        AlertDelegate.buttons = buttons;
        shown++;
    }

    public static native void OnClickListener(String tag, int index);
}
