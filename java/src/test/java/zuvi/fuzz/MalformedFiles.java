package zuvi.fuzz;

import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.stream.Stream;

/**
 * Feeds every file of a folder to one of the library's loaders, releasing whatever comes back.
 *
 * <p>usage: MalformedFiles LOADER DIR, LOADER one of bmp, image, wav, mpeg, font (the fixed natives),
 * fontload, ttf, music, movie (the face: Font.load, TrueTypeFont.open, AudioDevice.loadMusic,
 * MpegPlayer.open with sound). Prints "tried N"
 * at the end; the last "file" line before a crash names the input that caused it.
 */
public final class MalformedFiles {
    private MalformedFiles() {}

    static Method find(String cls, String name, Class<?>... params) {
        try {
            Method m = Class.forName(cls).getDeclaredMethod(name, params);
            m.setAccessible(true);
            return m;
        } catch (ReflectiveOperationException e) {
            return null;
        }
    }

    /** True when the natives a loader needs are there. */
    static boolean available(String loader) {
        switch (loader) {
            case "bmp":
                return find("sdl.video.SDLSurface", "loadFromBitmap", String.class) != null;
            case "image":
                return find("sdl.ext.sdlimage.SDLImage", "CreateFromFile", String.class) != null;
            case "wav":
                return find("sdl.audio.SDLAudio", "loadAndConvertSDLAudio", String.class, int.class) != null
                        && find("sdl.audio.SDLAudioSpec", "saveSDLAudioSpec", int.class) != null;
            case "mpeg":
                return find("sdl.mpeg.SDLMpeg", "SMPEGNew", String.class, int.class, int.class) != null;
            case "font":
                return available("image") && find("sdl.ext.sfont.SFont", "initFont", int.class) != null;
            case "fontload":
                return face("sdl.ext.sfont.Font");
            case "ttf":
                return face("sdl.ext.ttf.TrueTypeFont");
            case "music":
                return face("sdl.audio.Music");
            case "movie":
                return face("sdl.mpeg.MpegPlayer");
            default:
                return false;
        }
    }

    private static boolean face(String cls) {
        try {
            Class.forName(cls);
            return true;
        } catch (ClassNotFoundException e) {
            return false;
        }
    }

    /** One file through a loader of the face; a documented failure is an exception, caught. */
    private static void faceLoad(String loader, String p, sdl.audio.AudioDevice device) {
        try {
            switch (loader) {
                case "fontload":
                    try (sdl.ext.sfont.Font f = sdl.ext.sfont.Font.load(p);
                            sdl.video.SDLSurface t = sdl.video.Video.createRGBSurface(0, 64, 16, 32, 0xff0000, 0xff00,
                                    0xff, 0)) {
                        f.draw(t, "Hello, world! \u00e9~", -3, 2);
                        f.width("Hello");
                    }
                    break;
                case "ttf":
                    try (sdl.ext.ttf.TrueTypeFont f = sdl.ext.ttf.TrueTypeFont.open(p, 18);
                            sdl.video.SDLSurface t = sdl.video.Video.createRGBSurface(0, 64, 32, 32, 0xff0000, 0xff00,
                                    0xff, 0)) {
                        f.draw(t, "Hello, world! \u00e9\u0416~", -3, 2, sdl.video.Color.WHITE);
                        f.renderBlended("AVfi", sdl.video.Color.WHITE).close();
                    }
                    break;
                case "music":
                    try (sdl.audio.Music m = device.loadMusic(p)) {
                        device.playMusic(m, 0);
                        device.stopMusic();
                    }
                    break;
                case "movie":
                    try (sdl.mpeg.MpegPlayer m = sdl.mpeg.MpegPlayer.open(p, true)) {
                        m.info();
                    }
                    break;
                default:
                    throw new IllegalArgumentException(loader);
            }
        } catch (RuntimeException e) {
            if (e instanceof IllegalArgumentException && e.getMessage() != null && e.getMessage().equals(loader)) {
                throw e;
            }
        }
    }

    private static Object instance(String cls) throws ReflectiveOperationException {
        var c = Class.forName(cls).getDeclaredConstructor();
        c.setAccessible(true);
        return c.newInstance();
    }

    private static Object invoke(Method m, Object target, Object... args) throws IllegalAccessException {
        try {
            return m.invoke(target, args);
        } catch (InvocationTargetException e) {
            return e.getCause();  // a documented failure raises; the VM goes on
        }
    }

    private static void freeSurface(Object r) throws IllegalAccessException {
        Method free = find("sdl.video.SDLSurface", "freeSurface", int.class);
        if (r instanceof Integer && free != null) {
            invoke(free, null, r);
        }
    }

    public static void main(String[] args) throws Exception {
        zuvi.testing.TestLib.load();
        String loader = args[0];
        List<Path> files = new ArrayList<>();
        try (Stream<Path> s = Files.list(Paths.get(args[1]))) {
            s.sorted().forEach(files::add);
        }
        Method init = find("sdl.core.Main", "SDLInit", int.class);
        invoke(init, null, 0x20 | 0x10);
        int tried = 0;
        Object spec = null;
        int specHandle = 0;
        if (loader.equals("wav")) {
            // A 22050 Hz signed 16-bit stereo target, the device format of most programs.
            spec = instance("sdl.audio.SDLAudioSpec");
            setField(spec, "m_Freq", 22050);
            setField(spec, "m_Format", (short) 0x8010);
            setField(spec, "m_Channels", (byte) 2);
            setField(spec, "m_Samples", (short) 512);
            specHandle = (Integer) invoke(find("sdl.audio.SDLAudioSpec", "saveSDLAudioSpec", int.class), spec, 0);
        }
        sdl.audio.AudioDevice device = loader.equals("music")
                ? sdl.audio.AudioDevice.open(44100, 0x8010, 2, 1024, 4) : null;
        for (Path f : files) {
            System.err.println("file " + f.getFileName());
            System.err.flush();
            String p = f.toString();
            switch (loader) {
                case "fontload":
                case "ttf":
                case "music":
                case "movie":
                    faceLoad(loader, p, device);
                    break;
                case "bmp":
                    freeSurface(invoke(find("sdl.video.SDLSurface", "loadFromBitmap", String.class), null, p));
                    break;
                case "image":
                    freeSurface(invoke(find("sdl.ext.sdlimage.SDLImage", "CreateFromFile", String.class), null, p));
                    break;
                case "wav": {
                    Object cvt = invoke(find("sdl.audio.SDLAudio", "loadAndConvertSDLAudio", String.class, int.class),
                            instance("sdl.audio.SDLAudio"), p, specHandle);
                    if (cvt instanceof Integer && (Integer) cvt != 0) {
                        Object mirror = instance("sdl.audio.SDLAudioCvt");
                        Object buf = invoke(find("sdl.audio.SDLAudioCvt", "getBufferHandle", int.class), mirror, cvt);
                        Method freeBuf = find("sdl.audio.SDLAudioCvt", "freeByteBuffer", int.class);
                        if (buf instanceof Integer && freeBuf != null) {
                            invoke(freeBuf, mirror, buf);
                        }
                        invoke(find("sdl.audio.SDLAudioCvt", "freeSDLAudioCvt", int.class), mirror, cvt);
                    }
                    break;
                }
                case "mpeg": {
                    Object player = invoke(find("sdl.mpeg.SDLMpeg", "SMPEGNew", String.class, int.class, int.class),
                            instance("sdl.mpeg.SDLMpeg"), p, 0, 0);
                    Method delete = find("sdl.mpeg.SDLMpeg", "SMPEGDelete", int.class);
                    if (player instanceof Integer && delete != null) {
                        invoke(delete, instance("sdl.mpeg.SDLMpeg"), player);
                    }
                    break;
                }
                case "font": {
                    Object surface = invoke(find("sdl.ext.sdlimage.SDLImage", "CreateFromFile", String.class), null, p);
                    if (surface instanceof Integer && (Integer) surface > 0) {
                        Object font = instance("sdl.ext.sfont.SFont");
                        invoke(find("sdl.ext.sfont.SFont", "initFont", int.class), font, surface);
                        Method width = find("sdl.ext.sfont.SFont", "TextWidth", String.class);
                        invoke(width, font, "Hello, world! \u00e9\u0001~");
                        Method draw = find("sdl.ext.sfont.SFont", "putString", int.class, int.class, int.class, String.class);
                        invoke(draw, font, surface, -3, 2, "Hello, world! \u00e9\u0001~");
                        freeSurface(surface);
                    }
                    break;
                }
                default:
                    throw new IllegalArgumentException(loader);
            }
            tried++;
        }
        if (device != null) {
            device.close();
        }
        if (specHandle != 0) {
            invoke(find("sdl.audio.SDLAudioSpec", "freeSDLAudioSpec", int.class), spec, specHandle);
        }
        invoke(find("sdl.core.Main", "SDLQuit"), null);
        System.err.println("tried " + tried);
    }

    private static void setField(Object o, String name, Object v) throws ReflectiveOperationException {
        var f = o.getClass().getDeclaredField(name);
        f.setAccessible(true);
        f.set(o, v);
    }

    private static byte[] filled(int n, byte b) {
        byte[] a = new byte[n];
        java.util.Arrays.fill(a, b);
        return a;
    }

    /** Writes truncations, padded copies and byte mutations of source into dir; returns how many files it wrote. */
    static int mutate(Path source, Path dir, long seed, int flips) throws IOException {
        byte[] data = Files.readAllBytes(source);
        String base = source.getFileName().toString();
        String ext = base.substring(base.lastIndexOf('.'));
        int n = 0;
        // Cuts inside the first headers of each format (BMP, PNG, WAV, MPEG system and packet
        // headers, TrueType tables), half way and one byte short.
        int[] cuts = {0, 1, 2, 8, 14, 20, 22, 30, 38, 46, 54, 64, 300, data.length / 2, data.length - 1};
        for (int cut : cuts) {
            if (cut >= 0 && cut < data.length) {
                Files.write(dir.resolve(base + ".cut" + cut + ext), java.util.Arrays.copyOf(data, cut));
                n++;
            }
        }
        // Padded: the whole file and then zeros, or 0xFF, or a copy of its own start.
        byte[][] tails = {new byte[4096], filled(4096, (byte) 0xFF), java.util.Arrays.copyOf(data, Math.min(4096, data.length))};
        for (int t = 0; t < tails.length; t++) {
            byte[] padded = java.util.Arrays.copyOf(data, data.length + tails[t].length);
            System.arraycopy(tails[t], 0, padded, data.length, tails[t].length);
            Files.write(dir.resolve(base + ".pad" + t + ext), padded);
            n++;
        }
        Random rnd = new Random(seed);
        for (int i = 0; i < flips; i++) {
            byte[] m = data.clone();
            int changes = 1 + rnd.nextInt(8);
            for (int k = 0; k < changes; k++) {
                // Headers decide how much a loader reads: bias mutations towards them.
                int pos = rnd.nextInt(4) == 0 ? rnd.nextInt(m.length) : rnd.nextInt(Math.min(m.length, 128));
                switch (rnd.nextInt(4)) {
                    case 0:
                        m[pos] = (byte) 0xFF;
                        break;
                    case 1:
                        m[pos] = 0;
                        break;
                    case 2:
                        m[pos] = (byte) 0x7F;
                        break;
                    default:
                        m[pos] ^= (byte) (1 << rnd.nextInt(8));
                }
            }
            Files.write(dir.resolve(base + ".mut" + i + ext), m);
            n++;
        }
        return n;
    }
}
