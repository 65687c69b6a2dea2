package zuvi.bench;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.stream.Stream;

/**
 * Reads the result files of a bench run (r&lt;round&gt;.&lt;tag&gt;, lines "NAME VALUE UNIT") and
 * prints the table of ratios: for each comparison, Zuvi's speed over its reference's, computed per
 * round (both figures come from the same round), with the median, min and max over the rounds.
 */
public final class Table {
    private Table() {}

    /** How a row is judged. */
    enum Goal {
        AT_LEAST_095("≥ 0.95×"),
        AT_LEAST_1("≥ 1×"),
        AHEAD("> 1×"),
        INFO("—"),
        // Goals of the text and keyed-sprite paths.
        AT_LEAST_05("≥ 0.5×", 0.5),
        AT_LEAST_12("≥ 1.2×", 1.2),
        AT_LEAST_13("≥ 1.3×", 1.3),
        AT_LEAST_15("≥ 1.5×", 1.5),
        AT_LEAST_2("≥ 2×", 2.0),
        AT_LEAST_3("≥ 3×", 3.0),
        AT_LEAST_5("≥ 5×", 5.0);

        final String text;
        final double atLeast;

        Goal(String text) {
            this(text, Double.NaN);
        }

        Goal(String text, double atLeast) {
            this.text = text;
            this.atLeast = atLeast;
        }
    }

    record Row(String label, String tag, String name, String refTag, String refName, Goal goal) {}

    record Absolute(String label, String tag, String name, double limit, String goalText) {}

    static final List<Row> ROWS = List.of(
            new Row("blitSurface 32x32 opaque", "zuvi-video", "blit.opaque", "c-video", "blit.opaque", Goal.AT_LEAST_095),
            new Row("blitSurface 32x32 colour key", "zuvi-video", "blit.colorkey", "c-video", "blit.colorkey", Goal.AT_LEAST_095),
            new Row("blitSurface 32x32 colour key + RLE", "zuvi-video", "blit.colorkey_rle", "c-video", "blit.colorkey_rle", Goal.AT_LEAST_095),
            new Row("blitSurface 32x32 per-pixel alpha", "zuvi-video", "blit.alpha", "c-video", "blit.alpha", Goal.AT_LEAST_095),
            new Row("blitSurface 1x1 (call overhead)", "zuvi-video", "blit.1x1", "c-video", "blit.1x1", Goal.AT_LEAST_095),
            new Row("SDLFillRect 32x32", "zuvi-video", "fill.32", "c-video", "fill.32", Goal.AT_LEAST_095),
            new Row("SDLPushEvent + SDLPollEvent + getEventType", "zuvi-events", "events.push_poll_type", "c-video", "events.push_poll_type", Goal.AT_LEAST_095),
            new Row("loadKeyboardEvent vs cached field IDs", "zuvi-events", "mirror.keyboard", "zuvi-events", "mirror.keyboard.cached", Goal.AT_LEAST_095),
            new Row("EventQueue push + drain per event vs C push + poll (no trace)", "zuvi-eventqueue", "eventq.push_drain", "c-video", "events.push_poll_quiet", Goal.AT_LEAST_095),
            new Row("EventQueue post + drain per event vs C push + poll (no trace)", "zuvi-eventqueue", "eventq.post_drain", "c-video", "events.push_poll_quiet", Goal.AT_LEAST_095),
            new Row("EventQueue batched push + drain per event vs C push + poll (no trace)", "zuvi-eventqueue", "eventq.push_drain_batched", "c-video", "events.push_poll_quiet", Goal.AT_LEAST_095),
            new Row("SDLEvent.fromHandle (key) vs cached field IDs", "zuvi-eventqueue", "eventq.typed_buffer", "zuvi-eventqueue", "eventq.typed_cached_ref", Goal.AT_LEAST_1),
            new Row("EventQueue.event (key) vs cached field IDs", "zuvi-eventqueue", "eventq.typed_record", "zuvi-eventqueue", "eventq.typed_cached_ref", Goal.AT_LEAST_1),
            new Row("event records in int[] vs direct ByteBuffer", "zuvi-eventqueue", "eventq.transport_array", "zuvi-eventqueue", "eventq.transport_direct", Goal.INFO),
            new Row("loadPixelFormat vs cached field IDs", "zuvi-pixelformat", "mirror.pixelformat", "zuvi-pixelformat", "mirror.pixelformat.cached", Goal.AT_LEAST_095),
            new Row("updateRawPixels 640x480x4 vs memcpy", "zuvi-pixels", "pixels.update", "zuvi-pixels", "memcpy.frame", Goal.AT_LEAST_095),
            new Row("loadSurfacePixels 640x480x4 vs memcpy", "zuvi-pixels", "pixels.load", "zuvi-pixels", "memcpy.frame", Goal.AT_LEAST_095),
            new Row("putString 20 chars vs Java2D drawString", "zuvi-text", "text.putString", "java2d", "java2d.drawString", Goal.AHEAD),
            new Row("TextWidth 20 chars vs Java2D stringWidth", "zuvi-text", "text.TextWidth", "java2d", "java2d.stringWidth", Goal.AHEAD),
            new Row("putString 20 chars vs the font engine called from C", "zuvi-text", "text.putString", "c-video", "text.putString", Goal.AT_LEAST_095),
            new Row("TextWidth 20 chars vs the font engine called from C", "zuvi-text", "text.TextWidth", "c-video", "text.TextWidth", Goal.AT_LEAST_095),
            new Row("blitSurface opaque vs Java2D drawImage", "zuvi-video", "blit.opaque", "java2d", "java2d.drawImage.opaque", Goal.INFO),
            new Row("blitSurface colour key vs Java2D drawImage", "zuvi-video", "blit.colorkey", "java2d", "java2d.drawImage.keyed", Goal.INFO),
            new Row("sprite scene (Xvfb) vs C", "zuvi-scene", "scene.fps", "c-scene", "scene.fps", Goal.AT_LEAST_095),
            new Row("sprite scene (Xvfb) vs Java2D", "zuvi-scene", "scene.fps", "java2d-scene", "scene.fps", Goal.AHEAD),
            // Text and keyed sprites on the library's keyed copy.
            new Row("putString 20 chars (BMP font) vs Java2D drawString", "zuvi-text", "text.putString", "java2d", "java2d.drawString", Goal.AT_LEAST_3),
            new Row("putString 20 chars (display-format font) vs Java2D drawString", "zuvi-text", "text.putString.display", "java2d", "java2d.drawString", Goal.AT_LEAST_3),
            new Row("Font.draw 20 chars vs Java2D drawString", "zuvi-text", "text.fontDraw", "java2d", "java2d.drawString", Goal.AT_LEAST_3),
            new Row("TextWidth 20 chars vs Java2D stringWidth (goal)", "zuvi-text", "text.TextWidth", "java2d", "java2d.stringWidth", Goal.AT_LEAST_05),
            new Row("Font.width 20 chars (Java) vs Java2D stringWidth", "zuvi-text", "text.fontWidth", "java2d", "java2d.stringWidth", Goal.AT_LEAST_1),
            new Row("SDLFillRect 32x32 vs C (goal)", "zuvi-video", "fill.32", "c-video", "fill.32", Goal.AT_LEAST_2),
            new Row("SDLFillRect 640x480 (a frame's clear) vs C (goal)", "zuvi-video", "fill.frame", "c-video", "fill.frame", Goal.AT_LEAST_2),
            new Row("blitSurface 32x32 colour key vs C (goal)", "zuvi-video", "blit.colorkey", "c-video", "blit.colorkey", Goal.AT_LEAST_12),
            new Row("blitSurface 32x32 colour key + RLE vs C (goal)", "zuvi-video", "blit.colorkey_rle", "c-video", "blit.colorkey_rle", Goal.AT_LEAST_12),
            new Row("blitSurface 32x32 colour key + RLE, a round sprite, vs C", "zuvi-video", "blit.colorkey_rle_round", "c-video", "blit.colorkey_rle_round", Goal.AT_LEAST_12),
            new Row("sprite scene (Xvfb) vs Java2D (goal)", "zuvi-scene", "scene.fps", "java2d-scene", "scene.fps", Goal.AT_LEAST_15),
            new Row("sprite scene (Xvfb) vs C (goal)", "zuvi-scene", "scene.fps", "c-scene", "scene.fps", Goal.AT_LEAST_13),
            new Row("sprite scene (dummy, not presented) vs Java2D into a BufferedImage", "zuvi-scene-offscreen", "scene.fps", "java2d-scene-image", "scene.fps", Goal.AT_LEAST_5),
            new Row("audio device cycle, Java callback vs C callback", "zuvi-audio", "audio.callback", "c-audio", "audio.callback", Goal.AT_LEAST_095),
            new Row("device mixer, 8 channels per buffer vs SDL_mixer from C", "zuvi-mixer", "mixer.cycle", "c-mixer", "mixer.cycle", Goal.AT_LEAST_1),
            new Row("device mixer, 32 channels per buffer vs SDL_mixer from C", "zuvi-mixer", "mixer32.cycle", "c-mixer", "mixer32.cycle", Goal.AT_LEAST_1),
            new Row("loadAndConvertSDLAudio 10 s WAV", "zuvi-loadwav", "load.wav10s", "c-load", "load.wav10s", Goal.AT_LEAST_095),
            new Row("CreateFromFile 1024x1024 PNG", "zuvi-loadpng", "load.png1024", "c-load", "load.png1024", Goal.AT_LEAST_095),
            // SDL_gfx, SDL_ttf and libpng through the face against Java2D (antialiased) and ImageIO.
            new Row("aaLine ~200 px vs Java2D draw(Line2D), AA", "zuvi-shapes", "gfx.aaline", "java2d-shapes", "java2d.aaline", Goal.AT_LEAST_1),
            new Row("filledCircle r 40 vs Java2D fillOval, AA", "zuvi-shapes", "gfx.filledCircle", "java2d-shapes", "java2d.filledCircle", Goal.AT_LEAST_1),
            new Row("filledPolygon star 200 px vs Java2D fillPolygon, AA", "zuvi-shapes", "gfx.filledPolygon", "java2d-shapes", "java2d.filledPolygon", Goal.AT_LEAST_1),
            new Row("rotozoom 256x256 30 deg x1.5 smooth vs Java2D drawImage bilinear", "zuvi-shapes", "gfx.rotozoom", "java2d-shapes", "java2d.rotozoom", Goal.AT_LEAST_1),
            new Row("rotozoom's result allocated and freed (what a reused target could save) vs the whole rotozoom", "zuvi-shapes", "gfx.rotozoom.allocation", "zuvi-shapes", "gfx.rotozoom", Goal.INFO),
            new Row("rotozoom's result copied into a reused target (what one would add) vs the whole rotozoom", "zuvi-shapes", "gfx.rotozoom.copy", "zuvi-shapes", "gfx.rotozoom", Goal.INFO),
            new Row("TrueType draw 20 chars 24 px blended vs Java2D drawString AA", "zuvi-shapes", "ttf.draw", "java2d-shapes", "java2d.drawString.aa", Goal.AT_LEAST_1),
            new Row("PNG save 640x480 vs ImageIO.write", "zuvi-shapes", "png.save", "java2d-shapes", "java2d.png.save", Goal.AT_LEAST_1));

    static final List<Absolute> ABSOLUTES = List.of(
            new Absolute("handle lookup (registry)", "c-registry", "registry.lookup", 10, "≤ 10 ns"),
            new Absolute("handle lookup, pinned while the native runs", "c-registry", "registry.lookup_pinned", 10, "≤ 10 ns"),
            new Absolute("handle lookup, stale handle", "c-registry", "registry.lookup_stale", 10, "≤ 10 ns"),
            new Absolute("audio callback, Java bytes allocated per call", "zuvi-audio", "audio.alloc_bytes", 0, "0"),
            new Absolute("audio callback, C heap allocations per call", "zuvi-audio", "audio.native_allocs", 0, "0"));

    /** Zuvi's audio round trip per round: the upcall plus the Java side (with its mixing). */
    static double[] roundTrip() {
        List<Double> r = new ArrayList<>();
        for (Map<String, Double> m : values.values()) {
            Double up = m.get("zuvi-audio/audio.upcall");
            Double java = m.get("zuvi-audio/audio.java");
            if (up != null && java != null) {
                r.add(up + java);
            }
        }
        return r.stream().mapToDouble(Double::doubleValue).sorted().toArray();
    }

    /** Per-round round trip minus the time C's callback spends mixing the same buffer. */
    static double[] overheads() {
        List<Double> r = new ArrayList<>();
        for (Map<String, Double> m : values.values()) {
            Double up = m.get("zuvi-audio/audio.upcall");
            Double java = m.get("zuvi-audio/audio.java");
            Double mix = m.get("c-audio/audio.mix");
            if (up != null && java != null && mix != null) {
                r.add(up + java - mix);
            }
        }
        return r.stream().mapToDouble(Double::doubleValue).sorted().toArray();
    }

    /** Per-round ratio of C's mixing time over Zuvi's round trip. */
    static double[] roundTripRatios() {
        List<Double> r = new ArrayList<>();
        for (Map<String, Double> m : values.values()) {
            Double up = m.get("zuvi-audio/audio.upcall");
            Double java = m.get("zuvi-audio/audio.java");
            Double mix = m.get("c-audio/audio.mix");
            if (up != null && java != null && mix != null) {
                r.add(mix / (up + java));
            }
        }
        return r.stream().mapToDouble(Double::doubleValue).sorted().toArray();
    }

    /** round -> "tag/name" -> value; and "tag/name" -> unit. */
    private static final Map<Integer, Map<String, Double>> values = new HashMap<>();
    private static final Map<String, String> units = new HashMap<>();

    static void read(Path dir) throws IOException {
        try (Stream<Path> files = Files.list(dir)) {
            for (Path p : (Iterable<Path>) files::iterator) {
                String f = p.getFileName().toString();
                if (!f.matches("r\\d+\\.[a-z0-9-]+")) {
                    continue;
                }
                int dot = f.indexOf('.');
                int round = Integer.parseInt(f.substring(1, dot));
                String tag = f.substring(dot + 1);
                for (String line : Files.readAllLines(p)) {
                    String[] w = line.trim().split("\\s+");
                    if (w.length != 3) {
                        continue;
                    }
                    try {
                        values.computeIfAbsent(round, k -> new HashMap<>()).put(tag + "/" + w[0], Double.parseDouble(w[1]));
                        units.put(tag + "/" + w[0], w[2]);
                    } catch (NumberFormatException e) {
                        // not a result line
                    }
                }
            }
        }
    }

    static double[] series(String key) {
        return values.values().stream().filter(m -> m.containsKey(key)).mapToDouble(m -> m.get(key)).sorted().toArray();
    }

    /** Per-round speed ratios of key over refKey (only rounds that have both). */
    static double[] ratios(String key, String refKey) {
        String unit = units.getOrDefault(key, "ns");
        List<Double> r = new ArrayList<>();
        for (Map<String, Double> m : values.values()) {
            Double a = m.get(key);
            Double b = m.get(refKey);
            if (a == null || b == null || a <= 0 || b <= 0) {
                continue;
            }
            // Times: reference time over ours. Rates (fps): ours over the reference's.
            r.add(unit.equals("ns") ? b / a : a / b);
        }
        return r.stream().mapToDouble(Double::doubleValue).sorted().toArray();
    }

    /** CPU model, CPU count, kernel and Java version of this run. */
    static String machine() {
        String cpu = "unknown CPU";
        try {
            for (String line : Files.readAllLines(Path.of("/proc/cpuinfo"))) {
                if (line.startsWith("model name")) {
                    cpu = line.substring(line.indexOf(':') + 1).trim();
                    break;
                }
            }
        } catch (IOException e) {
            // keep "unknown CPU"
        }
        return String.format(Locale.ROOT, "%s, %d CPUs, %s %s, Java %s", cpu, Runtime.getRuntime().availableProcessors(),
                System.getProperty("os.name"), System.getProperty("os.version"), System.getProperty("java.version"));
    }

    /** The machine's load when the rounds began (load.start, written by run.sh) and now. */
    static String load(Path dir) {
        String start = "?";
        try {
            start = Files.readString(dir.resolve("load.start")).trim();
        } catch (IOException e) {
            // not written by this run
        }
        String now = "?";
        try {
            now = Files.readString(Path.of("/proc/loadavg")).trim();
        } catch (IOException e) {
            // not Linux
        }
        return "at the start " + start + "; at the end " + now;
    }

    static double median(double[] s) {
        int n = s.length;
        return n % 2 == 1 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }

    static String fig(double v) {
        if (v >= 1000) {
            return String.format(Locale.ROOT, "%.0f", v);
        }
        if (v >= 10) {
            return String.format(Locale.ROOT, "%.1f", v);
        }
        return String.format(Locale.ROOT, "%.2f", v);
    }

    static String figure(String key) {
        double[] s = series(key);
        return s.length == 0 ? "not measured" : fig(median(s)) + " " + units.get(key);
    }

    public static void main(String[] args) throws IOException {
        read(Path.of(args[0]));
        int rounds = values.size();
        System.out.println();
        System.out.printf("Zuvi benchmarks: %d round(s); ratio = Zuvi's speed / the reference's, per round%n", rounds);
        System.out.printf("Machine: %s%n", machine());
        System.out.printf("Load average (1, 5, 15 min, running/all tasks): %s%n", load(Path.of(args[0])));
        double[] size = series("java2d/java2d.fontSize");
        if (size.length > 0) {
            double[] cap = series("java2d/java2d.capHeight");
            double[] bitmap = series("java2d/bitmap.capHeight");
            System.out.printf("Java2D text at %s px: its capital H %s rows of ink, the bitmap font's %s%n",
                    fig(median(size)), cap.length > 0 ? fig(median(cap)) : "?", bitmap.length > 0 ? fig(median(bitmap)) : "?");
        }
        System.out.println();
        System.out.println("| path | Zuvi (median) | reference (median) | ratio median | min | max | goal | met |");
        System.out.println("|---|---|---|---|---|---|---|---|");
        for (Row row : ROWS) {
            String key = row.tag + "/" + row.name;
            String refKey = row.refTag + "/" + row.refName;
            double[] r = ratios(key, refKey);
            String med = "—";
            String min = "—";
            String max = "—";
            String met = "not measured";
            if (r.length > 0) {
                med = fig(median(r)) + "×";
                min = fig(r[0]) + "×";
                max = fig(r[r.length - 1]) + "×";
                double m = median(r);
                met = switch (row.goal) {
                    case AT_LEAST_095 -> m >= 0.95 ? "yes" : "NO";
                    case AT_LEAST_1 -> m >= 1.0 ? "yes" : "NO";
                    case AHEAD -> m > 1.0 ? "yes" : "NO";
                    case INFO -> "—";
                    default -> m >= row.goal.atLeast ? "yes" : "NO";
                };
            }
            System.out.printf("| %s | %s | %s | %s | %s | %s | %s | %s |%n", row.label, figure(key), figure(refKey),
                    med, min, max, row.goal.text, met);
        }
        System.out.println();
        System.out.println("| absolute | median | min | max | goal | met |");
        System.out.println("|---|---|---|---|---|---|");
        for (Absolute a : ABSOLUTES) {
            String key = a.tag + "/" + a.name;
            double[] s = series(key);
            if (s.length == 0) {
                System.out.printf("| %s | not measured | — | — | %s | not measured |%n", a.label, a.goalText);
                continue;
            }
            String unit = units.get(key);
            double m = median(s);
            System.out.printf("| %s | %s %s | %s | %s | %s | %s |%n", a.label, fig(m), unit, fig(s[0]),
                    fig(s[s.length - 1]), a.goalText, m <= a.limit ? "yes" : "NO");
        }
        double[] rt = roundTrip();
        if (rt.length == 0) {
            System.out.println("| audio callback round trip (upcall + Java + SDLMixAudio) | not measured | — | — | ≤ 2000 ns | not measured |");
        } else {
            System.out.printf("| audio callback round trip (upcall + Java + SDLMixAudio) | %s ns | %s | %s | ≤ 2000 ns | %s |%n",
                    fig(median(rt)), fig(rt[0]), fig(rt[rt.length - 1]), median(rt) <= 2000 ? "yes" : "NO");
            double[] ov = overheads();
            if (ov.length > 0) {
                System.out.printf("| audio round trip minus C's own mixing (binding overhead) | %s ns | %s | %s | ≤ 2000 ns | %s |%n",
                        fig(median(ov)), fig(ov[0]), fig(ov[ov.length - 1]), median(ov) <= 2000 ? "yes" : "NO");
            }
            double[] rr = roundTripRatios();
            if (rr.length > 0) {
                System.out.printf("| audio round trip: C mixing alone / Zuvi round trip (ratio) | %s× | %s× | %s× | ≥ 0.95× | %s |%n",
                        fig(median(rr)), fig(rr[0]), fig(rr[rr.length - 1]), median(rr) >= 0.95 ? "yes" : "NO");
            }
        }
        System.out.println();
        if (Arrays.asList(args).contains("--raw")) {
            values.keySet().stream().sorted().forEach(rd -> values.get(rd).forEach((k, v) -> System.out.printf("r%d %s %s%n", rd, k, v)));
        }
    }
}
