package org.tarnivelle.games;

/** The test host's fake intro: only its tap callback. */
public final class FakeIntro {
    private FakeIntro() {}

    public static native void clickFakeIntro();
}
