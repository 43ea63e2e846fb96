package org.tarnivelle.games;

import com.sun.net.httpserver.HttpServer;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;
import org.tarnivelle.games.qihoo.QihooCallBack;

/**
 * Loads the library into this JVM and drives it as a Java host would.
 * Usage: JniTest (host | launch | exports | social | frame | restart) LIBRARY PACKAGE_DIR [PLAYTEST]. Exits 1
 * when a check fails.
 */
public final class JniTest {
    private static final List<String> failures = new ArrayList<>();
    private static final String EMOJI = "😀";
    private static Path save;

    private JniTest() {}

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        check(expected == null ? actual == null : expected.equals(actual),
                what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    public static void main(String[] args) throws IOException, InterruptedException {
        System.load(args[1]);
        save = Files.createTempDirectory("jiffy-jni");
        check(JiffyNative.init(320, 533, args[2], save.toString()), "init");
        switch (args[0]) {
            case "host" -> host();
            case "launch" -> launch();
            case "exports" -> exports();
            case "social" -> social();
            case "frame" -> frame(args[3]);
            case "restart" -> restart(args[2]);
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
        Probe.initFB();
        check(FBDelegate.last("initFB") != null, "the Facebook delegate started");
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
        QihooCallBack.doSdkLoginCallback(true);
        QihooCallBack.doSdkCheckAutoLoginCallBack(false);
        QihooCallBack.doSdkGetContactContentCallBack("{\"data\":[]}");
        QihooCallBack.doSdkInviteFriendCallback("{\"nick\":\"x\"}", 2);
        QihooCallBack.doSdkInviteFriendCallbackNoInternet();
        FBDelegate.callBackFBFlow(5, null);
        FBDelegate.callBackOpenOrCloseLoadingLayer(0);
        HostDelegate.exitResponse(4);
        JiffyNative.step(1.0 / 60);
        check(JiffyNative.isRunning(), "running after every callback");
    }

    /** A PNG of the screen from playtest after `commands`, at its size of 640 x 1066. */
    private static BufferedImage shot(String playtest, String... commands) throws IOException, InterruptedException {
        Path png = save.resolve("shot.png");
        Process process = new ProcessBuilder(playtest).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        try (OutputStream in = process.getOutputStream()) {
            in.write((String.join("\n", commands) + "\nshot " + png + "\n").getBytes(StandardCharsets.UTF_8));
        }
        String answers = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        check(process.waitFor() == 0 && !answers.contains("error"), "playtest's shot: " + answers);
        return Files.exists(png) ? ImageIO.read(png.toFile()) : null;
    }

    /** The largest difference of one channel between two 0xAARRGGBB pixels. */
    private static int channelDifference(int a, int b) {
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8)
            worst = Math.max(worst, Math.abs(((a >>> shift) & 0xff) - ((b >>> shift) & 0xff)));
        return worst;
    }

    private static final int WIDTH = 640, HEIGHT = 1066;
    // One software canvas draws both pictures: they may differ by rounding, not by content.
    private static final int TOLERANCE = 2;
    private static final int LETTERBOX = 0xff26221f;
    // A little over a step's time, so that every call runs exactly one step, whatever the rounding.
    private static final double STEP = 1.0 / 60 + 1e-6;

    private static final int UNTOUCHED = 0x12345678;

    /** frame(int[]) refuses an array of `length` (negative: null) and leaves it as it was. */
    private static void checkRefused(int length, String what) {
        int[] pixels = length < 0 ? null : new int[length];
        if (pixels != null) Arrays.fill(pixels, UNTOUCHED);
        check(!JiffyNative.frame(pixels), what + ": refused");
        if (pixels != null) check(Arrays.stream(pixels).allMatch(p -> p == UNTOUCHED), what + ": untouched");
    }

    /** The frames a host reads: the same picture as playtest's shot, kept between steps, resized. */
    private static void frame(String playtest) throws IOException, InterruptedException {
        checkEquals(0, JiffyNative.frame().length, "no frame before the first step");
        checkRefused(320 * 533, "the host's array before the first step");
        check(JiffyNative.init(WIDTH, HEIGHT, "", ""), "the shot's size");
        // playtest's launch is the launch and one step; its wait runs 60 steps a second.
        for (int i = 0; i < 1 + 2 * 60; i++) JiffyNative.step(STEP);
        int[] frame = JiffyNative.frame();
        checkEquals(WIDTH * HEIGHT, frame.length, "pixels of the surface");
        BufferedImage shot = shot(playtest, "launch", "wait 2");
        if (shot != null && frame.length == WIDTH * HEIGHT) {
            int worst = 0, over = 0;
            for (int y = 0; y < HEIGHT; y++)
                for (int x = 0; x < WIDTH; x++) {
                    int difference = channelDifference(frame[y * WIDTH + x], shot.getRGB(x, y));
                    worst = Math.max(worst, difference);
                    if (difference > TOLERANCE) over++;
                }
            System.out.println("frame against playtest's shot: largest channel difference " + worst);
            checkEquals(0, over, "pixels further than " + TOLERANCE + " from the shot");
        }

        // The host's own array takes the same pixels; one of another size, or none, is refused.
        int[] own = new int[WIDTH * HEIGHT];
        check(JiffyNative.frame(own), "the host's array of the surface's size");
        check(Arrays.equals(frame, own), "the host's array holds the frame that frame() gives");
        for (int length : new int[] {WIDTH * HEIGHT - 1, WIDTH * HEIGHT + 1, 0, -1})
            checkRefused(length, "an array of " + length + " pixels");

        // Converted on demand: what one call costs, next to what a step costs without it.
        long started = System.nanoTime();
        for (int i = 0; i < 60; i++) JiffyNative.step(STEP);
        long stepped = System.nanoTime();
        for (int i = 0; i < 20; i++) JiffyNative.frame();
        long read = System.nanoTime();
        for (int i = 0; i < 20; i++) JiffyNative.frame(own);
        long filled = System.nanoTime();
        System.out.printf("step(): %.2f ms a call; at %d x %d frame(): %.2f ms a call, frame(int[]): %.2f ms%n",
                (stepped - started) / 60 / 1e6, WIDTH, HEIGHT, (read - stepped) / 20 / 1e6,
                (filled - read) / 20 / 1e6);

        // Calls that draw nothing keep the last frame rather than a blank one.
        frame = JiffyNative.frame();
        JiffyNative.step(0.004);
        check(Arrays.equals(frame, JiffyNative.frame()), "less than a step keeps the frame");
        JiffyNative.pause();
        JiffyNative.step(STEP);
        check(Arrays.equals(frame, JiffyNative.frame()), "the background keeps the frame");
        JiffyNative.resume();

        // A new surface: nothing until a step draws at its size. 320 x 533 points fill 480 x 800
        // pixels of it, with bars of 50 pixels above and below.
        check(JiffyNative.init(480, 900, "", ""), "a new surface");
        checkEquals(0, JiffyNative.frame().length, "no frame at the new size before a step");
        checkRefused(480 * 900, "the new size's array before a step");
        checkRefused(WIDTH * HEIGHT, "the old size's array");
        JiffyNative.step(STEP);
        int[] small = JiffyNative.frame();
        checkEquals(480 * 900, small.length, "pixels of the new surface");
        if (small.length == 480 * 900) {
            check(small[0] == LETTERBOX && small[49 * 480 + 479] == LETTERBOX && small[850 * 480] == LETTERBOX,
                    "the bars");
            check(small[50 * 480] != LETTERBOX && small[849 * 480 + 479] != LETTERBOX, "the frame between them");
        }
        JiffyNative.destroy();
        checkEquals(0, JiffyNative.frame().length, "no frame once destroyed");
        checkRefused(480 * 900, "the host's array once destroyed");
    }

    // The title screen as playtest's `launch` and `wait 2` leave it.
    private static final int TITLE_STEPS = 1 + 2 * 60;
    private static final int RESTART_STAGE = 21;
    private static final String NO_RECORD = "0.000000 0 stars";

    /** The last of `steps` steps' frames at the test's own size. */
    private static int[] frameAfter(int steps) {
        for (int i = 0; i < steps; i++) JiffyNative.step(STEP);
        int[] pixels = new int[320 * 533];
        check(JiffyNative.frame(pixels), "a frame after " + steps + " steps");
        return pixels;
    }

    /**
     * Stage 21 in stage mode from its banner to the result screen, as a player takes it: the card's
     * play button, a tap through the demonstration, then both thumbs drum the two buttons in turn
     * until its six seconds are up.
     */
    private static void playToResult() {
        Probe.openStage(RESTART_STAGE);
        boolean tappedCard = false, tappedDemo = false;
        int taps = 0;
        for (int step = 0; step < 60 * 60 && !Probe.screen().equals("result"); step++) {
            String play = Probe.centreOf("title_btplay.png");
            if (!tappedCard && play != null) {
                tappedCard = true;
                tapAt(play, "the card's play button");
            } else if (!tappedDemo && Probe.stageState() == 2) {  // the demonstration
                tappedDemo = true;
                tapAt("160,233", "the demonstration");
            } else if (Probe.stageState() == 5) {  // a round is live
                String button = Probe.centreOf(taps++ % 2 == 0 ? "21_up.png" : "21_down.png");
                if (button != null) tapAt(button, "a drum button");
            } else {
                JiffyNative.step(STEP);
            }
        }
        checkEquals("result", Probe.screen(), "stage 21 played to its result");
    }

    /**
     * A host that finishes its activity and is made again in the same process: the game starts
     * afresh on the same save folder, draws, shows its title screen and keeps the first life's
     * record; the audio device it closed (the test's is SDL's dummy device) opens again. A game
     * the player has left starts afresh the same way.
     */
    private static void restart(String packageDir) {
        int[] title = frameAfter(TITLE_STEPS);
        checkEquals("title", Probe.screen(), "the first life's title screen");
        check(Probe.musicFromDevice(), "the first life's theme from the audio device");
        checkEquals(NO_RECORD, Probe.recordOf(RESTART_STAGE), "no record before the play");
        playToResult();
        String record = Probe.recordOf(RESTART_STAGE);
        check(!record.equals(NO_RECORD), "the play's record is stored: " + record);
        JiffyNative.pause();  // a phone's activity goes to the background before it is destroyed
        JiffyNative.destroy();
        check(!JiffyNative.isRunning(), "destroyed");

        for (String life : new String[] {"after destroy", "after the player left"}) {
            check(JiffyNative.init(320, 533, packageDir, save.toString()), "init " + life);
            check(JiffyNative.isRunning(), "running " + life);
            checkRefused(320 * 533, "no frame " + life + " before a step");
            int[] again = frameAfter(TITLE_STEPS);
            checkEquals("title", Probe.screen(), "the title screen " + life);
            check(Arrays.equals(title, again), "the same title frame as the first life's " + life);
            checkEquals(record, Probe.recordOf(RESTART_STAGE), "the record " + life);
            check(Probe.musicFromDevice(), "the theme from the audio device, opened again, " + life);
            HostDelegate.exitResponse(3);
            check(!JiffyNative.isRunning(), "left");
        }
        JiffyNative.destroy();
    }

    private static byte[] png(int w, int h) throws IOException {
        BufferedImage image = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < h; y++) for (int x = 0; x < w; x++) image.setRGB(x, y, 0x3d8ee6);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageIO.write(image, "png", out);
        return out.toByteArray();
    }

    private static final StringBuilder posts = new StringBuilder();

    /** Steps the game in real time until a recorded post contains `wanted`; gives all posts since. */
    private static String stepUntil(String wanted) {
        long deadline = System.nanoTime() + 10_000_000_000L;
        while (System.nanoTime() < deadline) {
            JiffyNative.step(1.0 / 60);
            String taken = Probe.takeTexts();
            if (!taken.isEmpty()) posts.append(posts.length() > 0 ? ";" : "").append(taken);
            if (posts.indexOf(wanted) >= 0) break;
            try {
                Thread.sleep(2);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        String all = posts.toString();
        posts.setLength(0);
        return all;
    }

    private static void tapAt(String centre, String what) {
        if (centre == null) {
            failures.add(what + " is not on screen");
            return;
        }
        String[] xy = centre.split(",");
        float x = Float.parseFloat(xy[0]), y = Float.parseFloat(xy[1]);
        JiffyNative.touch(0, 1, x, y);
        JiffyNative.step(1.0 / 60);
        JiffyNative.touch(2, 1, x, y);
        JiffyNative.step(1.0 / 60);
    }

    /** Social play through the exported callbacks, with photos and avatars from a loopback server. */
    private static void social() throws IOException {
        byte[] photo = png(50, 50);
        HttpServer server = HttpServer.create(new InetSocketAddress("127.0.0.1", 0), 0);
        server.createContext("/", exchange -> {
            String path = exchange.getRequestURI().getPath();
            boolean known = path.equals("/u1/picture") || path.equals("/avatars/c1.png");
            exchange.sendResponseHeaders(known ? 200 : 404, known ? photo.length : -1);
            if (known) exchange.getResponseBody().write(photo);
            exchange.close();
        });
        server.start();
        String address = "http://127.0.0.1:" + server.getAddress().getPort();
        Probe.setenv("JIFFY_PHOTO_SERVER", address);
        for (String name : new String[] {"811", "812", "816", "818"}) Probe.observeTexts(name);
        for (int i = 0; i < 10; i++) JiffyNative.step(1.0 / 60);

        // The login ends when the player's photo is saved.
        Probe.login();
        check(FBDelegate.last("loginAndCheckFBAppId") != null, "the login reached the host");
        check(Probe.overlayShown(), "the overlay waits for the host");
        FBDelegate.loggedIn = true;
        FBDelegate.callBackFBFlow(1, "app-1;u1;Ann;f1,f2,f3;Bo,Cy,Di");
        checkEquals("811 FB_LOGIN_FLOW_SUCCESS", stepUntil("811"), "login with its photo");
        check(!Probe.overlayShown(), "the overlay is gone");
        check(Files.size(save.resolve("u1FBPicture.png")) > 0, "the photo is saved by user id");
        checkEquals("u1", ProjUtil.pushId, "the finished login registers the player for push messages");

        // A stage page ranks the player's friends (stage 7 is the first pack's first page).
        Probe.saveText(33, "f1@1,1,1,1,1,1,500;f2@na;f3@1,1,1,1,1,1,300");
        String rows = Probe.rankingRows(1);  // the player is "ME" in the current language
        check(rows.startsWith("1 Bo 500;2 Di 300;3 ") && rows.endsWith(" NA") && rows.split(";").length == 3,
                "ranking with friends: " + rows);
        JiffyNative.step(1.0 / 60);

        // Invites: at most 50 of the stored friends; the host's answer closes the overlay.
        Probe.inviteMaxNumFriends("Come " + EMOJI);
        String invite = FBDelegate.last("inviteMaxNumFriends");
        check(invite != null && invite.endsWith("|Come " + EMOJI + ")") && invite.split(",").length == 3,
                "three friends invited: " + invite);
        FBDelegate.callBackFBFlow(4, null);
        checkEquals("812 FB_INVITE_SUCCESS", stepUntil("812"), "invite sent");

        // The like check: none without a fan page; the host's answers as they come.
        Probe.detectLike();
        FBDelegate.callBackFBFlow(6, null);
        checkEquals("818 FB_CHECK_LIKE_FAIL;818 FB_CHECK_LIKE_IS_FANS", stepUntil("IS_FANS"), "like check");

        // The feed: six fields; only the host's command closes its overlay.
        Probe.dialogFeed(2);
        String feed = FBDelegate.last("dialogFeed");
        check(feed != null && feed.split("@@@", -1).length == 6, "six feed fields: " + feed);
        check(Probe.overlayShown(), "the feed waits");
        FBDelegate.callBackOpenOrCloseLoadingLayer(0);
        check(!Probe.overlayShown(), "closed by the host");

        // Cancel: offered after 15 s, it ends the flows at once.
        FBDelegate.callBackOpenOrCloseLoadingLayer(1);
        for (int i = 0; i < 15 * 60 + 10; i++) JiffyNative.step(1.0 / 60);
        tapAt(Probe.centreOf("cancel"), "the cancel button");
        checkEquals("811 FB_LOGIN_FLOW_CANCEL;812 FB_INVITE_CANCEL", stepUntil("812"), "cancel");
        check(!Probe.overlayShown(), "cancelled");

        // A forced logout tells the host so.
        FBDelegate.callBackFBFlow(10, null);
        checkEquals("logout(1)", FBDelegate.last("logout"), "forced logout");

        // The invite page: a contact list in pages of five, an invitation and its alert.
        Probe.openInvitePage();
        for (int i = 0; i < 3; i++) JiffyNative.step(1.0 / 60);
        StringBuilder json = new StringBuilder("{\"data\":[");
        for (int i = 1; i <= 7; i++)
            json.append(i > 1 ? "," : "")
                    .append("{\"nick\":\"c").append(i).append("\",\"qid\":\"").append(i)
                    .append("\",\"phone\":\"1\",\"avatar\":\"").append(address).append("/avatars/c").append(i)
                    .append(".png\",\"is_invited\":").append(i == 3).append("}");
        QihooCallBack.doSdkGetContactContentCallBack(json.append("]}").toString());
        checkEquals("page 1 rows 5 next 1 inviting 0", Probe.invitePage(), "first page");
        tapAt(Probe.centreOf("next"), "the next arrow");
        checkEquals("page 2 rows 1 next 0 inviting 0", Probe.invitePage(), "second page");
        tapAt(Probe.centreOf("row0"), "the row's button");
        checkEquals("page 2 rows 1 next 0 inviting 1", Probe.invitePage(), "inviting");
        QihooCallBack.doSdkInviteFriendCallback("{\"nick\":\"c7\"}", 1);
        checkEquals("邀请好友", AlertDelegate.title, "the invitation's alert");
        AlertDelegate.OnClickListener("121", 0);
        checkEquals("page 1 rows 5 next 0 inviting 0", Probe.invitePage(), "after the invitation");
        stepUntil("never");
        check(Files.exists(save.resolve("Qihoo_c1.png")), "an avatar is cached by nickname");
        server.stop(0);
        JiffyNative.destroy();
    }
}
