// sdl.video.SDLVideoInfo: read-only mirror of SDL's SDL_VideoInfo.
#include "sdl_video_SDLVideoInfo.h"

#include <SDL.h>
#include <cstdio>

#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "video/SurfaceMake.h"
#include "bridge/Lookup.h"
#include "bridge/Trace.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_video_SDLVideoInfo_LoadData(JNIEnv* env, jobject self, jint handle) {
    auto info = lookup<SDL_VideoInfo>(handle);
    if (!info) return;
    traceText("--JNI-- VideoInfo:LoadData handleVideoInfo is not eq to 0 or -1 \n");
    setIntField(env, self, "m_HWAvailable", info->hw_available);
    setIntField(env, self, "m_WMAvailable", info->wm_available);
    setIntField(env, self, "m_BlitHW", info->blit_hw);
    setIntField(env, self, "m_BlitHWCC", info->blit_hw_CC);
    setIntField(env, self, "m_BlitHWA", info->blit_hw_A);
    setIntField(env, self, "m_BlitSW", info->blit_sw);
    setIntField(env, self, "m_BlitSWCC", info->blit_sw_CC);
    setIntField(env, self, "m_BlitSWA", info->blit_sw_A);
    setIntField(env, self, "m_BlitFill", info->blit_fill);
    setIntField(env, self, "m_VideoMem", static_cast<jint>(info->video_mem));
    // The display's format lives as long as the information does.
    // After a failed mode change SDL leaves vfmt pointing at freed memory: 0 then.
    jint fmt = videoInfoFormatTrusted(info.get())
                   ? registryIntern(KIND_PIXEL_FORMAT, info->vfmt, sizeof(SDL_PixelFormat), handle)
                   : 0;
    setIntField(env, self, "m_HandlePixelFormat", fmt);
}

}  // extern "C"
