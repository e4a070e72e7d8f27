#pragma once

// How many sound output devices of each kind the system has. Music files are only offered and
// accepted for the kinds of device that can play them.

namespace glimm {

struct SoundDeviceCounts {
  unsigned wave = 0;
  unsigned midi = 0;
};

// The system's counts (waveOutGetNumDevs, midiOutGetNumDevs); Windows builds only.
SoundDeviceCounts CountSoundDevices();

}  // namespace glimm
