#pragma once
// Sound: clips, sources, the backend interface, the mixer and the null backend.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_decoders.h"
#include "engine/audio/clip_levels.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_backend.h"
