package org.tarnivelle.games;

/** The game's own entry points, as a Java host drives the library. */
public final class JiffyNative {
    private JiffyNative() {}

    public static native boolean init(int width, int height, String packageDir, String saveDir);
    public static native void step(double seconds);
    public static native void touch(int phase, int id, float x, float y);
    public static native void back();
    public static native void tilt(float x, float y, float z);
    public static native void pause();
    public static native void resume();
    public static native boolean isRunning();
    public static native void destroy();
}
