// The mix at full load: 32 sound-effect voices and a MIDI piece, ten seconds
// at 48 kHz rendered as the device pulls it, in blocks of 1024 frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_sounds.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"
#include "sound/midi_player.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 1024;

void BM_MixTenSeconds32VoicesAndMidi(benchmark::State& state) {
  plat::audio::OpenOfflineOutput(kRate);
  plat::audio::cMixer& mixer = plat::audio::cMixer::Get();

  // Voices over one second of 16-bit stereo at 44.1 kHz, so they were
  // resampled once at load, as game sounds are.
  std::vector<uint8_t> pcm;
  for (int i = 0; i < 44100; ++i) {
    const int16_t s = static_cast<int16_t>(8000 * std::sin(i * 0.05) + (i * 7919 % 2000) - 1000);
    for (int c = 0; c < 2; ++c) {
      pcm.push_back(static_cast<uint8_t>(s & 0xFF));
      pcm.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
  }
  plat::audio::PCMFORMAT fmt{2, 16, 44100};
  plat::audio::SampleRef sample = mixer.MakeSample(fmt, pcm.data(), pcm.size());
  std::vector<plat::audio::VoiceId> voices;
  for (int i = 0; i < 32; ++i) {
    voices.push_back(mixer.CreateVoice(sample));
    mixer.SetVoiceVolume(voices.back(), -600 - 50 * i);
    mixer.RestartVoice(voices.back(), true);
  }

  const std::string strPath = "/tmp/brimvale_bench_piece.mid";
  const std::vector<uint8_t> piece = benchsounds::BuildPiece();
  if (std::FILE* fp = std::fopen(strPath.c_str(), "wb")) {
    std::fwrite(piece.data(), 1, piece.size(), fp);
    std::fclose(fp);
  }
  auto midi = std::make_unique<cMidiStream>(strPath.c_str());
  if (!midi->HasImage()) {
    state.SkipWithError("MIDI piece refused (soundfont missing?)");
    return;
  }
  midi->Play(0, 0, 1);

  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    for (int n = 0; n < kRate * 10; n += kBlock) mixer.Render(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  midi.reset();
  for (plat::audio::VoiceId v : voices) mixer.DeleteVoice(v);
  std::remove(strPath.c_str());
  plat::audio::CloseOutput();
}
BENCHMARK(BM_MixTenSeconds32VoicesAndMidi)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
