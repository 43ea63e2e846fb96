import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Comparator;
import java.util.stream.Stream;
import org.tarnivelle.games.JiffyNative;

/**
 * What a Java host pays for each frame: the library loaded into this JVM on its first screen, one
 * step that draws plus frame(int[]) into an array made once, at three sizes; and, at the first
 * size, the two ways of putting the pixels into a desktop picture. Prints "name value" lines, times
 * in ms.
 *
 * <p>Usage: JniFrameBench LIBRARY PACKAGE_DIR [FRAMES]
 */
public final class JniFrameBench {
    // Two phone sizes, and between them the design's 320 x 533 points at the pictures' 3 pixels a point.
    private static final int[][] SIZES = {{640, 1066}, {960, 1599}, {1080, 1920}};
    // A little over a step's time, so that every call runs exactly one step and draws.
    private static final double STEP = 1.0 / 60 + 1e-6;
    // The title screen settled, and the JIT warm.
    private static final int WARM_UP_FRAMES = 120;

    private JniFrameBench() {}

    private static double millisSince(long started) {
        return (System.nanoTime() - started) / 1e6;
    }

    private static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[sorted.length / 2];
    }

    private static double percentile99(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[Math.min(sorted.length - 1, (int) (0.99 * sorted.length))];
    }

    public static void main(String[] args) throws Exception {
        System.load(Path.of(args[0]).toAbsolutePath().toString());
        int frames = args.length > 2 ? Integer.parseInt(args[2]) : 300;
        Path save = Files.createTempDirectory("jiffy-bench");
        BufferedImage image = null;
        int[] shown = null;
        for (int[] size : SIZES) {
            int width = size[0], height = size[1];
            if (!JiffyNative.init(width, height, args[1], save.toString())) throw new IllegalStateException("init");
            int[] pixels = new int[width * height];
            for (int i = 0; i < WARM_UP_FRAMES; i++) {
                JiffyNative.step(STEP);
                JiffyNative.frame(pixels);
            }
            double[] both = new double[frames], step = new double[frames];
            for (int i = 0; i < frames; i++) {
                long started = System.nanoTime();
                JiffyNative.step(STEP);
                step[i] = millisSince(started);
                if (!JiffyNative.frame(pixels)) throw new IllegalStateException("no frame drawn");
                both[i] = millisSince(started);
            }
            String at = width + "x" + height;
            System.out.printf("step_frame_ms_%s %.2f%n", at, median(both));
            System.out.printf("step_frame_p99_ms_%s %.2f%n", at, percentile99(both));
            System.out.printf("step_ms_%s %.2f%n", at, median(step));
            if (image == null) {
                image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
                shown = pixels.clone();
            }
        }
        JiffyNative.destroy();
        try (Stream<Path> made = Files.walk(save)) {
            for (Path path : made.sorted(Comparator.reverseOrder()).toList()) Files.delete(path);
        }

        // The first size's frame into a desktop picture: into the image's own pixels, or through setRGB.
        int width = image.getWidth(), height = image.getHeight();
        int[] target = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
        double[] copy = new double[frames], setRgb = new double[frames];
        for (int i = 0; i < WARM_UP_FRAMES + frames; i++) {
            long started = System.nanoTime();
            System.arraycopy(shown, 0, target, 0, shown.length);
            if (i >= WARM_UP_FRAMES) copy[i - WARM_UP_FRAMES] = millisSince(started);
        }
        for (int i = 0; i < WARM_UP_FRAMES + frames; i++) {
            long started = System.nanoTime();
            image.setRGB(0, 0, width, height, shown, 0, width);
            if (i >= WARM_UP_FRAMES) setRgb[i - WARM_UP_FRAMES] = millisSince(started);
        }
        System.out.printf("databuffer_copy_ms_%dx%d %.2f%n", width, height, median(copy));
        System.out.printf("setrgb_ms_%dx%d %.2f%n", width, height, median(setRgb));
    }
}
