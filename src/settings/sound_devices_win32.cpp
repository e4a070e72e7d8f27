/*
 * Asks the Windows multimedia API for the number of wave and MIDI output devices.
 */
#include <windows.h>
#include <mmsystem.h>

#include "settings/sound_devices.h"

namespace glimm {

SoundDeviceCounts CountSoundDevices() {
  SoundDeviceCounts counts;
  counts.wave = waveOutGetNumDevs();
  counts.midi = midiOutGetNumDevs();
  return counts;
}

}  // namespace glimm
