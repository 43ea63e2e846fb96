package org.tarnivelle.games;

import com.sun.net.httpserver.HttpServer;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.net.InetSocketAddress;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import org.tarnivelle.games.qihoo.QihooCallBack;

/**
 * Loads the library into this JVM and drives it as a Java host would.
 * Usage: JniTest (host | launch | exports | social) LIBRARY PACKAGE_DIR. Exits 1 when a check fails.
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

    public static void main(String[] args) throws IOException {
        System.load(args[1]);
        save = Files.createTempDirectory("jiffy-jni");
        check(JiffyNative.init(320, 533, args[2], save.toString()), "init");
        switch (args[0]) {
            case "host" -> host();
            case "launch" -> launch();
            case "exports" -> exports();
            case "social" -> social();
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
