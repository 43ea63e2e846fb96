package org.tarnivelle.games;

/**
 * The game's own entry points, as a Java host drives the library: all static, all called on the
 * game's one thread, after {@code System.loadLibrary("jiffy")}.
 */
public final class JiffyNative {
    private JiffyNative() {}

    /**
     * Starts the game on a surface of width x height pixels; a later call (the surface was made
     * again) only takes the new size. After {@code destroy}, or once the player has left, it
     * launches the game afresh on the save folder it is given. False when the game cannot start
     * (the log says why).
     */
    public static native boolean init(int width, int height, String packageDir, String saveDir);

    /** Runs the logic steps that {@code seconds} of real time made due, and draws the last of them. */
    public static native void step(double seconds);

    /** A finger: phase 0 down, 1 move, 2 up, 3 cancel; x and y in surface pixels from the top left. */
    public static native void touch(int phase, int id, float x, float y);

    public static native void back();

    /** The accelerometer, in g. */
    public static native void tilt(float x, float y, float z);

    public static native void pause();

    public static native void resume();

    /** False once the player chose to leave: the host then finishes. */
    public static native boolean isRunning();

    public static native void destroy();

    /**
     * The last frame that {@code step} drew, as 0xAARRGGBB pixels row by row from the top left,
     * width x height of the surface the last {@code init} gave. Empty until a frame is drawn at
     * that size, and after {@code destroy}. Each call makes a new array: a host that shows every
     * frame uses {@link #frame(int[])} instead.
     */
    public static native int[] frame();

    /**
     * The same frame into the host's own array of width x height of the last {@code init}, made
     * once and used again for every frame. False, and the array untouched, when its length is not
     * that or no frame has been drawn at that size yet.
     */
    public static native boolean frame(int[] pixels);
}
