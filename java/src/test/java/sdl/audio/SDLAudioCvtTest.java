package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;

class SDLAudioCvtTest {
    private int target;
    private int cvtsBefore;
    private int buffersBefore;

    private static int spec(int freq, int format, int channels) {
        return new SDLAudioSpec(freq, format, channels, 512).saveSDLAudioSpec(0);
    }

    private static String fixture(String name) {
        return TestLib.fixture("audio/" + name).toString();
    }

    @BeforeEach
    void makeTarget() {
        target = spec(22050, SDLAudioSpec.AUDIO_S16LSB, 2);
        cvtsBefore = Registry.liveCount(Registry.AUDIO_CVT);
        buffersBefore = Registry.liveCount(Registry.SAMPLE_BUFFER);
    }

    @AfterEach
    void freeTarget() {
        SDLAudioSpec.freeSDLAudioSpec(target);
    }

    private void assertNothingLeft() {
        assertEquals(cvtsBefore, Registry.liveCount(Registry.AUDIO_CVT), "conversion records left behind");
        assertEquals(buffersBefore, Registry.liveCount(Registry.SAMPLE_BUFFER), "sample buffers left behind");
    }

    @ParameterizedTest
    @CsvSource({
        // file, needed, converted bytes per source byte, source and target format (SDL leaves
        // both 0 when no conversion is needed)
        "stereo16.wav, 0, 1, 0, 0",
        "mono8.wav, 1, 4, 8, -32752",
        "mono16-11k.wav, 1, 4, -32752, -32752",
        "adpcm.wav, 1, 2, -32752, -32752",
    })
    void convertsAWholeFileToTheTarget(String file, int needed, int growth, short srcFormat, short dstFormat) {
        NativeOutput.Captured<Integer> c = NativeOutput.call(() -> SDLAudio.loadAndConvertSDLAudio(fixture(file), target));
        int record = c.value;
        assertNotEquals(0, record);
        assertEquals("", c.text(), "success prints nothing");
        try {
            SDLAudioCvt cvt = SDLAudioCvt.read(record);
            assertEquals(needed, cvt.m_Needed);
            assertEquals(srcFormat, cvt.m_SrcFormat);
            assertEquals(dstFormat, cvt.m_DestFormat);
            assertTrue(cvt.m_Len > 0);
            assertEquals((long) cvt.m_Len * growth, cvt.m_LenCvt);
            assertTrue(cvt.m_LenMult >= growth, "the buffer holds the converted sound");
            if (needed == 0) {
                assertEquals(1, cvt.m_LenMult);
            }
            if (file.equals("stereo16.wav") || file.equals("mono8.wav")) {
                assertEquals(Wav.read(TestLib.fixture("audio/" + file)).data.length, cvt.m_Len, "every sample was read");
            }
            int buffer = SDLAudioCvt.getBufferHandle(record);
            assertNotEquals(0, buffer);
            assertEquals(buffer, SDLAudioCvt.getBufferHandle(record), "the same buffer each time");
            SDLAudioCvt.freeByteBuffer(buffer);
        } finally {
            SDLAudioCvt.freeSDLAudioCvt(record);
        }
        assertNothingLeft();
    }

    @Test
    void failuresPrintTheirReasonAndLeaveNothing() {
        String missing = fixture("no-such-file.wav");
        int deadSpec = spec(22050, SDLAudioSpec.AUDIO_S16LSB, 2);
        SDLAudioSpec.freeSDLAudioSpec(deadSpec);
        int foreign = new SDLAudioCvt().saveSDLAudioCvt(0);
        int zeroRate = spec(0, SDLAudioSpec.AUDIO_S16LSB, 2);
        cvtsBefore++; // the foreign record above
        Object[][] rows = {
            {missing, target, "-JNI- LoadWav return null Couldn't open " + missing + " \n"},
            {fixture("float32.wav"), target, "-JNI- LoadWav return null Unknown WAVE data format: 0x0003 \n"},
            {fixture("README.md"), target, "-JNI- LoadWav return null "},
            {null, target, "-JNI- getFileName returns NULL \n"},
            {fixture("mono8.wav"), 0, ""},
            {fixture("mono8.wav"), deadSpec, ""},
            {fixture("mono8.wav"), foreign, ""},
            {fixture("rate100.wav"), target,
                "-JNI- BuildAudioCVT return null Unsupported audio conversion from 100 Hz, 1 channels to 22050 Hz, 2 channels \n"},
            {fixture("mono8.wav"), zeroRate,
                "-JNI- BuildAudioCVT return null Unsupported audio conversion from 22050 Hz, 1 channels to 0 Hz, 2 channels \n"},
        };
        try {
            for (Object[] row : rows) {
                NativeOutput.Captured<Integer> c = NativeOutput.call(
                        () -> SDLAudio.loadAndConvertSDLAudio((String) row[0], (Integer) row[1]));
                assertEquals(0, c.value, "result for " + row[0]);
                String expected = (String) row[2];
                if (expected.endsWith("\n") || expected.isEmpty()) {
                    assertEquals(expected, c.text(), "trace for " + row[0]);
                } else {
                    assertTrue(c.text().startsWith(expected) && c.text().endsWith(" \n"), c.text());
                }
                assertNothingLeft();
            }
        } finally {
            SDLAudioCvt.freeSDLAudioCvt(foreign);
            SDLAudioSpec.freeSDLAudioSpec(zeroRate);
        }
    }

    @Test
    void freeingTheRecordKeepsTheBufferUntilItsOwnFree() {
        int record = SDLAudio.loadAndConvertSDLAudio(fixture("mono8.wav"), target);
        int buffer = SDLAudioCvt.getBufferHandle(record);
        SDLAudioCvt.freeSDLAudioCvt(record);
        assertEquals(buffersBefore + 1, Registry.liveCount(Registry.SAMPLE_BUFFER), "the buffer outlives its record");
        assertEquals(0, SDLAudioCvt.getBufferHandle(record), "a freed record has no buffer to give");
        SDLAudioCvt.freeByteBuffer(buffer);
        SDLAudioCvt.freeByteBuffer(buffer); // a second free does nothing
        assertNothingLeft();
    }

    @Test
    void freeingARecordWhoseBufferWasNeverTakenFreesTheBuffer() {
        int record = SDLAudio.loadAndConvertSDLAudio(fixture("mono8.wav"), target);
        assertEquals(buffersBefore + 1, Registry.liveCount(Registry.SAMPLE_BUFFER));
        SDLAudioCvt.freeSDLAudioCvt(record); // nobody else could ever free it
        assertNothingLeft();
    }

    @Test
    void aRecordWhoseBufferWasFreedGivesNoBufferHandle() {
        int record = SDLAudio.loadAndConvertSDLAudio(fixture("stereo16.wav"), target);
        SDLAudioCvt.freeByteBuffer(SDLAudioCvt.getBufferHandle(record));
        assertEquals(0, SDLAudioCvt.getBufferHandle(record));
        SDLAudioCvt.freeSDLAudioCvt(record);
        assertNothingLeft();
    }

    @Test
    void aSavedRecordStartsWithoutABufferAndKeepsItsBits() {
        SDLAudioCvt in = new SDLAudioCvt();
        in.m_Needed = 1;
        in.m_SrcFormat = (short) -32752;
        in.m_DestFormat = (short) 0x9010;
        in.m_RateIncr = 0.5;
        in.m_Len = 100;
        in.m_LenCvt = -1;
        in.m_LenMult = 4;
        in.m_LenRatio = 2.25;
        int h = in.saveSDLAudioCvt(0);
        try {
            assertEquals(0, SDLAudioCvt.getBufferHandle(h));
            SDLAudioCvt out = SDLAudioCvt.read(h);
            assertEquals(0x8010, out.getSrcFormat());
            assertEquals(-32752, out.m_SrcFormat);
            assertEquals(0x9010, out.getDestFormat());
            assertEquals(0.5, out.m_RateIncr);
            assertEquals(100, out.m_Len);
            assertEquals(-1, out.m_LenCvt);
            assertEquals(4, out.m_LenMult);
            assertEquals(2.25, out.m_LenRatio);
            in.m_Len = 7;
            assertEquals(h, in.saveSDLAudioCvt(h));
            assertEquals(7, SDLAudioCvt.read(h).m_Len);
        } finally {
            SDLAudioCvt.freeSDLAudioCvt(h);
        }
    }

    @Test
    void zeroDeadAndForeignHandlesTouchNothing() {
        SDLAudioCvt probe = new SDLAudioCvt();
        int dead = probe.saveSDLAudioCvt(0);
        SDLAudioCvt.freeSDLAudioCvt(dead);
        String out = NativeOutput.capture(() -> {
            for (int h : new int[] {0, dead, target, -1}) {
                SDLAudioCvt c = new SDLAudioCvt();
                c.m_Len = 42;
                c.loadSDLAudioCvt(h);
                assertEquals(42, c.m_Len, "load of " + h);
                if (h != 0) {
                    assertEquals(0, c.saveSDLAudioCvt(h), "save into " + h);
                }
                assertEquals(0, SDLAudioCvt.getBufferHandle(h));
                SDLAudioCvt.freeSDLAudioCvt(h);
                SDLAudioCvt.freeByteBuffer(h);
            }
        });
        assertEquals("", out);
        assertEquals(22050, SDLAudioSpec.read(target).m_Freq, "the audio spec record survived cvt and buffer frees");
        assertNothingLeft();
    }

    @Test
    void soundOwnsItsBufferAndRefusesBadFiles() {
        try (Sound s = Sound.load(fixture("mono8.wav"), target)) {
            assertEquals(Wav.read(TestLib.fixture("audio/mono8.wav")).data.length * 4, s.length());
            assertEquals(buffersBefore + 1, Registry.liveCount(Registry.SAMPLE_BUFFER));
            assertEquals(cvtsBefore, Registry.liveCount(Registry.AUDIO_CVT), "the record is not kept");
        }
        assertNothingLeft();
        NativeOutput.capture(() -> {
            sdl.core.SDLException e = org.junit.jupiter.api.Assertions.assertThrows(sdl.core.SDLException.class,
                    () -> Sound.load(fixture("float32.wav"), target));
            assertTrue(e.getMessage().contains("float32.wav"), e.getMessage());
        });
        assertNothingLeft();
    }
}
