package sdl.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static zuvi.testing.Masks.R;
import static zuvi.testing.Masks.G;
import static zuvi.testing.Masks.B;

import java.util.Map;
import org.junit.jupiter.api.Test;
import sdl.core.Main;

/**
 * Every surface and display call made before SDL's video starts (and after it stops) returns its
 * failure value instead of reaching the SDL code that would crash; run in a child VM, so that a
 * crash shows as its exit status.
 */
class WithoutVideoTest {
    @Test
    void callsWithoutVideoReturnTheirFailureValues() {
        String expected = String.join("\n",
                "surface record 0",  // software surfaces need no video
                "flip -1",
                "display format: no surface",
                "display format alpha: no surface",
                "list modes -1",
                "mode ok 0",
                "get gamma -1",
                "set gamma -1",
                "video info 0",
                "driver null",
                "video surface: no surface",
                "convert to hw: made",
                "update done",
                "overlay 0",
                "after quit: list modes -1, gamma -1, info 0",
                "");
        for (String when : new String[] {"never", "after"}) {
            var r = zuvi.testing.ChildJvm.run(Calls.class.getName(), Map.of("SDL_VIDEODRIVER", "dummy"), 300, when);
            assertEquals(0, r.exitCode, r.toString());
            String out = r.stdout.substring(r.stdout.indexOf("-JNI- JNI_OnLoad \n") + 18);
            // native printf output is buffered apart from Java's: counted, not placed
            String trace = "--JNI-- GetListModes No modes available!\n";
            assertEquals(2, (out.length() - out.replace(trace, "").length()) / trace.length(), out);
            assertEquals(expected, out.replace(trace, ""), when);
            assertFalse(r.hasJniWarning(), r.toString());
        }
    }

    /** Child: with video never started ("never") or started and stopped ("after"). */
    public static final class Calls {
        static String surface(int h) {
            try {
                new SDLSurface(h).close();
                return "made";
            } catch (RuntimeException e) {
                return "no surface";  // the object face freed the handle
            }
        }

        public static void main(String[] args) {
            if (args[0].equals("after")) {
                Main.SDLInit(Main.SDL_INIT_VIDEO);
                Video.SDLSetVideoMode(32, 32, 32, 0);
                Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO);
            }
            int s = Video.SDLCreateRGBSurface(SDLSurface.SDL_HWSURFACE, 8, 8, 32, R, G, B, 0);
            System.out.println("surface record " + (s > 0 ? 0 : 1));
            System.out.println("flip " + SDLSurface.SDLFlip(s));
            System.out.println("display format: " + surface(SDLSurface.SDLDisplayFormat(s)));
            System.out.println("display format alpha: " + surface(SDLSurface.SDLDisplayFormatAlpha(s)));
            System.out.println("list modes " + Video.SDLGetListModes(0, 0, new int[4]));
            System.out.println("mode ok " + Video.SDLVideoModeOk(640, 480, 32, 0));
            short[] a = new short[256];
            System.out.println("get gamma " + Video.SDLGetGammaRamp(a, a.clone(), a.clone()));
            System.out.println("set gamma " + Video.SDLSetGammaRamp(a, a.clone(), a.clone()));
            System.out.println("video info " + Video.SDLGetVideoInfo());
            System.out.println("driver " + Video.SDLGetVideoDriverName());
            System.out.println("video surface: " + surface(Video.SDLGetVideoSurface()));
            int f = SDLSurface.getPixelFormatHandle(s);
            System.out.println("convert to hw: " + surface(SDLSurface.SDLConvertSurface(s, f, SDLSurface.SDL_HWSURFACE)));
            SDLSurface.updateRect(s, 0, 0, 0, 0);
            SDLSurface.updateRawPixelsAndAllArea(s, new byte[16]);
            SDLSurface.SDLFillRect(s, 0, 0, 8, 8, 5);
            SDLSurface.SDLSetColor(s, new int[] {1}, 0, 1);
            System.out.println("update done");
            System.out.println("overlay " + SDLSurface.SDLCreateYUVOverlay(s, 8, 8, 0x32315659));
            SDLSurface.freeSurface(s);
            Main.SDLInit(Main.SDL_INIT_VIDEO);
            Main.SDLQuit();
            System.out.println("after quit: list modes " + Video.SDLGetListModes(0, 0, new int[4]) + ", gamma "
                    + Video.SDLGetGammaRamp(a, a.clone(), a.clone()) + ", info " + Video.SDLGetVideoInfo());
        }
    }
}
