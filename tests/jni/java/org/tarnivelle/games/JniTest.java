package org.tarnivelle.games;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Loads the library into this JVM and drives it as a Java host would.
 * Usage: JniTest (host | launch | exports) LIBRARY PACKAGE_DIR. Exits 1 when a check fails.
 */
public final class JniTest {
    private static final List<String> failures = new ArrayList<>();
    private static final String EMOJI = "😀";

    private JniTest() {}

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        check(expected == null ? actual == null : expected.equals(actual),
                what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    public static void main(String[] args) throws IOException {
        System.load(args[1]);
        Path save = Files.createTempDirectory("jiffy-jni");
        check(JiffyNative.init(320, 533, args[2], save.toString()), "init");
        switch (args[0]) {
            case "host" -> host();
            case "launch" -> launch();
            case "exports" -> exports();
            default -> failures.add("unknown suite " + args[0]);
        }
        for (String failure : failures) System.err.println("FAILED: " + failure);
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    /** Game calls into the host and the host's answers, texts both ways. */
    private static void host() {
        Probe.observe("121");
        Probe.showAlert("标题" + EMOJI, "中文 and " + EMOJI + " 😺", "121", "No", "Yes");
        checkEquals("标题" + EMOJI, AlertDelegate.title, "alert title");
        checkEquals("中文 and " + EMOJI + " 😺", AlertDelegate.message, "alert message");
        checkEquals("121", AlertDelegate.tag, "alert tag");
        checkEquals("No,Yes", AlertDelegate.buttons, "alert buttons");
        AlertDelegate.OnClickListener("122", 0);
        checkEquals(null, Probe.lastAnswer(), "an answer to another tag");
        AlertDelegate.OnClickListener("121", 1);
        checkEquals("121:1", Probe.lastAnswer(), "the answer");
        Probe.observe("签" + EMOJI);
        AlertDelegate.OnClickListener("签" + EMOJI, 0);
        checkEquals("签" + EMOJI + ":0", Probe.lastAnswer(), "a tag beyond the BMP, both ways");

        check(Probe.internet(), "the host's internet answer");
        check(ConnectChecker.started >= 0, "connect checker loaded");
        check(!Probe.serverWorking("http://example.invalid"), "a missing method answers false");
        check(Probe.moreGames(), "more games answers true without the host method");
        Probe.vibrate();
        Probe.initFB();  // the whole class is missing
        check(Probe.music(), "music switch");
        check(Probe.exit(), "exit answers true");
        checkEquals(1, HostDelegate.exitAsked, "exit reached the host");

        checkEquals("设备-" + EMOJI, Probe.deviceId(), "device id");
        // Every local reference a host call makes must go before the native call returns: 2000
        // answers of 100 KB each that stayed referenced would not fit the test's 64 MB heap.
        ProjUtil.deviceId = "设".repeat(50_000) + EMOJI;
        checkEquals(2000, Probe.repeatDeviceId(2000), "many calls in one native call");
        ProjUtil.deviceId = null;
        checkEquals(null, Probe.deviceId(), "a null device id");

        check(Probe.samsung(), "the throttled model");
        for (String model : new String[] {"GT-I9100 ", "", "gt-i9100"}) {
            ProjUtil.model = model;
            check(!Probe.samsung(), "model <" + model + ">");
        }

        check(Probe.openURL("https://example.org/a?b=%s&c=" + EMOJI), "link opened");
        checkEquals("https://example.org/a?b=%s&c=" + EMOJI, ProjUtil.lastUrl, "link unchanged");
        ProjUtil.throwOnOpen = true;
        check(!Probe.openURL("https://example.org/"), "a host method that throws counts as failed");

        HostDelegate.exitResponse(4);
        check(JiffyNative.isRunning(), "staying keeps the game running");
        HostDelegate.exitResponse(7);
        check(JiffyNative.isRunning(), "an unknown exit answer is ignored");
        HostDelegate.exitResponse(3);
        check(!JiffyNative.isRunning(), "leaving ends the game");
    }

    /** The life of a play: steps, fingers, back key, tilt, background and foreground. */
    private static void launch() {
        for (int i = 0; i < 30; i++) JiffyNative.step(1.0 / 60);
        JiffyNative.touch(0, 1, 160, 266);
        JiffyNative.step(1.0 / 60);
        JiffyNative.touch(1, 1, 170, 270);
        JiffyNative.touch(2, 1, 170, 270);
        JiffyNative.touch(2, 9, 0, 0);  // a finger that never came down
        JiffyNative.back();
        JiffyNative.tilt(0.1f, -0.2f, -0.97f);
        JiffyNative.step(1.0 / 60);
        JiffyNative.pause();
        JiffyNative.step(5.0);
        JiffyNative.resume();
        JiffyNative.step(1.0 / 60);
        check(JiffyNative.init(640, 1066, "", ""), "a second init only resizes");
        JiffyNative.step(1.0 / 60);
        check(JiffyNative.isRunning(), "still running");
        JiffyNative.destroy();
        check(!JiffyNative.isRunning(), "destroyed");
        JiffyNative.step(1.0 / 60);
    }

    /** The shipped library has every callback under its exported name. */
    private static void exports() {
        AlertDelegate.OnClickListener("130", 0);
        for (int event : new int[] {0, 1, 2, 4, 9}) {
            AdMobAdapter.AdMobCallback(event);
            InMobiAdapter.InMobiCallback(event);
            MMediaAdapter.MMediaCallback(event);
            AdMoPubAdapter.AdMoPubCallBack(event);
            AdMobclixAdapter.AdMobclixCallback(event);
            AdSmaatoAdapter.AdSmaatoCallback(event);
            AdTapitAdapter.AdTapitCallback(event);
        }
        FakeIntro.clickFakeIntro();
        org.tarnivelle.games.qihoo.QihooCallBack.doSdkLoginCallback(true);
        HostDelegate.exitResponse(4);
        JiffyNative.step(1.0 / 60);
        check(JiffyNative.isRunning(), "running after every callback");
    }
}
