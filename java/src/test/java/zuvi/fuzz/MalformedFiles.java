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
 * <p>usage: MalformedFiles LOADER DIR, LOADER one of bmp, image, wav, mpeg, font. Prints "tried N"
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
            default:
                return false;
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
        for (Path f : files) {
            System.err.println("file " + f.getFileName());
            System.err.flush();
            String p = f.toString();
            switch (loader) {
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

    /** Writes truncations and byte mutations of source into dir; returns how many files it wrote. */
    static int mutate(Path source, Path dir, long seed, int flips) throws IOException {
        byte[] data = Files.readAllBytes(source);
        String base = source.getFileName().toString();
        String ext = base.substring(base.lastIndexOf('.'));
        int n = 0;
        int[] cuts = {0, 1, 2, 8, 14, 30, 54, 64, data.length / 2, data.length - 1};
        for (int cut : cuts) {
            if (cut >= 0 && cut < data.length) {
                Files.write(dir.resolve(base + ".cut" + cut + ext), java.util.Arrays.copyOf(data, cut));
                n++;
            }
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
