package org.tarnivelle.games;

/** Test-only entry points: each starts one game call into the host, so Java can check it. */
final class Probe {
    private Probe() {}

    static native void showAlert(String title, String message, String tag, String first, String second);
    static native void observe(String tag);
    /** "tag:index" of the last answer an observed tag received, or null. */
    static native String lastAnswer();
    static native boolean internet();
    static native boolean serverWorking(String url);
    static native boolean music();
    static native boolean openURL(String url);
    static native String deviceId();
    static native boolean samsung();
    static native boolean exit();
    static native boolean moreGames();
    static native void vibrate();
    static native void initFB();
    /** Asks the host for the device id `times` times within one native call; gives the answers. */
    static native int repeatDeviceId(int times);

    // --- Social play
    static native void setenv(String name, String value);
    /** Records the texts posted under the notification `name` from now on. */
    static native void observeTexts(String name);
    /** "name TEXT" of every recorded post, joined by ";", and forgets them. */
    static native String takeTexts();
    /** Stores a saved text under its key number. */
    static native void saveText(int key, String value);
    static native void login();
    static native void inviteMaxNumFriends(String message);
    static native void dialogFeed(int n);
    static native void detectLike();
    static native boolean overlayShown();
    /**
     * The centre of a node on screen in surface pixels, "x,y", or null: "cancel", "next", "row0"..,
     * or the first node that shows a picture such as "title_btplay.png".
     */
    static native String centreOf(String what);
    /** Shows the ranking screen at `page` and gives its rows as "place name score" joined by ";". */
    static native String rankingRows(int page);
    /** Opens the friend-invite page over an empty scene. */
    static native void openInvitePage();
    /** "page P rows R next N inviting I" of the open invite page, or null. */
    static native String invitePage();

    // --- A play and its record
    /** Shows the play host of a stage in stage mode, as the menus do. */
    static native void openStage(int stage);
    /** The game state of the stage on screen, or -1. */
    static native int stageState();
    /** "title", "play", "result", "other" or "none": what the running scene shows. */
    static native String screen();
    /** "SCORE STARS stars" of a stage's stored record. */
    static native String recordOf(int stage);
    /** Whether the music sounds from an audio device that the library opened. */
    static native boolean musicFromDevice();
}
