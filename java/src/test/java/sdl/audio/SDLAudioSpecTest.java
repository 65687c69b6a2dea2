package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;

class SDLAudioSpecTest {
    private static SDLAudioSpec spec(int freq, short format, byte channels, byte silence, short samples, int size) {
        SDLAudioSpec s = new SDLAudioSpec();
        s.m_Freq = freq;
        s.m_Format = format;
        s.m_Channels = channels;
        s.m_Silence = silence;
        s.m_Samples = samples;
        s.m_Size = size;
        return s;
    }

    private static String fields(SDLAudioSpec s) {
        return s.m_Freq + "/" + s.m_Format + "/" + s.m_Channels + "/" + s.m_Silence + "/" + s.m_Samples + "/" + s.m_Size;
    }

    @ParameterizedTest
    @CsvSource({
        "22050, -32752, 2, -128, 512, 2048",
        "44100, 8, 1, -128, -32768, -1",
        "-1, -28656, -1, 127, -1, -2147483648",
        "0, 0, 0, 0, 0, 0",
    })
    void saveThenLoadKeepsEveryBit(int freq, short format, byte channels, byte silence, short samples, int size) {
        SDLAudioSpec in = spec(freq, format, channels, silence, samples, size);
        int h = in.saveSDLAudioSpec(0);
        try {
            SDLAudioSpec out = SDLAudioSpec.read(h);
            assertEquals(fields(in), fields(out));
        } finally {
            SDLAudioSpec.freeSDLAudioSpec(h);
        }
    }

    @Test
    void unsignedGettersUndoTheSignOfTheBits() {
        SDLAudioSpec s = spec(22050, (short) -32752, (byte) 2, (byte) -128, (short) -32768, -1);
        assertEquals(0x8010, s.getFormat());
        assertEquals(SDLAudioSpec.AUDIO_S16SYS, s.getFormat());
        assertEquals(128, s.getSilence());
        assertEquals(32768, s.getSamples());
        assertEquals(0xFFFFFFFFL, s.getSize());
        assertEquals(2, s.getChannels());
    }

    @Test
    void secondSaveWritesIntoTheSameRecord() {
        SDLAudioSpec s = spec(11025, (short) 8, (byte) 1, (byte) 0, (short) 256, 256);
        int h = s.saveSDLAudioSpec(0);
        try {
            s.m_Freq = 48000;
            s.m_Channels = 6;
            assertEquals(h, s.saveSDLAudioSpec(h));
            SDLAudioSpec back = SDLAudioSpec.read(h);
            assertEquals(48000, back.m_Freq);
            assertEquals(6, back.m_Channels);
        } finally {
            SDLAudioSpec.freeSDLAudioSpec(h);
        }
    }

    @Test
    void deadForeignAndZeroHandlesTouchNothing() {
        int before = Registry.liveCount(Registry.AUDIO_SPEC);
        SDLAudioSpec src = spec(22050, (short) -32752, (byte) 2, (byte) 0, (short) 512, 2048);
        int dead = src.saveSDLAudioSpec(0);
        SDLAudioSpec.freeSDLAudioSpec(dead);
        SDLAudioCvt cvt = new SDLAudioCvt();
        cvt.m_Needed = 7;
        int foreign = cvt.saveSDLAudioCvt(0); // a live handle of another kind
        try {
            String out = NativeOutput.capture(() -> {
                for (int h : new int[] {0, dead, foreign, -1, 12345}) {
                    SDLAudioSpec target = spec(1, (short) 2, (byte) 3, (byte) 4, (short) 5, 6);
                    target.loadSDLAudioSpec(h);
                    assertEquals("1/2/3/4/5/6", fields(target), "load of " + h + " must change nothing");
                    if (h != 0) {
                        assertEquals(0, src.saveSDLAudioSpec(h), "save into " + h + " must make nothing");
                    }
                    SDLAudioSpec.freeSDLAudioSpec(h);
                }
            });
            assertEquals("", out);
            assertEquals(before, Registry.liveCount(Registry.AUDIO_SPEC), "nothing made, nothing left");
            assertEquals(7, SDLAudioCvt.read(foreign).m_Needed, "the foreign record survived a spec free");
        } finally {
            SDLAudioCvt.freeSDLAudioCvt(foreign);
        }
        assertEquals(before, Registry.liveCount(Registry.AUDIO_SPEC));
    }
}
