// Makes the game's clips with the synthesiser and wires them to the scene's sound players.
#include "content/Sounds.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "frontend/SFXPlayer.h"
#include "frontend/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/runtime/Scene.h"

namespace mc {

namespace {

// Synthesises the music and effects from note sequences, tones, sweeps and noise, then attaches
// them to a scene's sound players. Each clip function renders on its first call, keeps the result
// in a function-local static and afterwards returns the same shared clip. AssignClips puts those
// clips into the fields of the two players. BuildSoundPlayers makes the player objects, gives each
// its own audio source and hangs the music objects under the manager. The first build therefore
// pays for every clip it uses that has not been requested before.
constexpr float kRest = -1.0f;  // a rest in a note list given as MIDI numbers

// Note 69 is 440 Hz and every 12 notes double the frequency: 57 gives 220 Hz and 81 gives 880 Hz.
float SoundsMidi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Notes from MIDI numbers, all of one length.
std::vector<Note> SoundsNotes(std::initializer_list<float> midi, float beat, float amplitude) {
  std::vector<Note> out;
  // A rest becomes frequency 0 but keeps its length, so the notes after it stay on time. The exact
  // comparison works because rests are written with kRest itself.
  for (float m : midi) out.push_back(Note{m == kRest ? 0.0f : SoundsMidi(m), beat, amplitude});
  return out;
}

// The clip is moved, not copied, and becomes const, so no holder can alter the samples the others
// play.
AudioClipPtr SoundsShare(AudioClip clip) { return std::make_shared<const AudioClip>(std::move(clip)); }

// Each clip function keeps its clip in a static made on first use.
AudioClipPtr SoundsMake(const std::function<AudioClip(const AudioSynth&)>& make) {
  // The synthesiser lives only for this call; the finished clip is returned by value and outlasts
  // it.
  AudioSynth synth;
  return SoundsShare(make(synth));
}

const Envelope kPluck{0.005f, 0.08f, 0.5f, 0.05f};
const Envelope kPad{0.05f, 0.1f, 0.8f, 0.08f};
const Envelope kHit{0.002f, 0.05f, 0.3f, 0.05f};

// A loop of a lead line over a bass line of the same length, with kick drums on each beat.
AudioClip SoundsBand(const AudioSynth& synth, const std::string& name, const std::vector<Note>& lead, Waveform lead_wave,
               const std::vector<Note>& bass, float beat, int beats, float drum_gain) {
  // Lead, bass and drums must fill the same time or the loop will not join cleanly. For
  // SplashMusic that is 16 * 0.25 = 4 s of lead, 4 * 1.0 = 4 s of bass and 8 * 0.5 = 4 s of beats.
  AudioClip lead_clip = synth.Sequence(name + "Lead", lead_wave, lead, kPluck);
  AudioClip bass_clip = synth.Sequence(name + "Bass", Waveform::Saw, bass, kPad);
  // At 0.15 s the kick is shorter than every beat used below (the shortest is 0.36 s), so hits do
  // not overlap and the last one ends inside the loop.
  AudioClip kick = synth.Sweep(name + "Kick", Waveform::Sine, 140.0f, 45.0f, 0.15f, 0.9f, kHit);
  // Layers point at the local clips, each with a gain and a start time, so the clips must stay
  // alive until Mix returns.
  std::vector<MixLayer> layers{{&lead_clip, 0.45f, 0.0f}, {&bass_clip, 0.3f, 0.0f}};
  // A drum gain of zero or less leaves the kicks out. Otherwise the one kick clip is reused for
  // each beat: with a beat of 0.5 s the eighth starts at 3.5 s.
  if (drum_gain > 0.0f)
    for (int i = 0; i < beats; ++i) layers.push_back({&kick, drum_gain, beat * static_cast<float>(i)});
  return synth.Mix(name, layers);
}

}  // namespace

namespace Sounds {

// A driving minor riff: the robots are ready to fight.
AudioClipPtr SplashMusic() {
  // Initialisation of a local static runs once even if several threads arrive together; later
  // calls skip the synthesis and only copy the shared pointer.
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return SoundsBand(synth, "SplashMusic",
                SoundsNotes({57, 60, 64, 69, 67, 64, 60, 64, 55, 59, 62, 67, 65, 62, 59, 62}, 0.25f, 0.8f), Waveform::Square,
                SoundsNotes({45, 45, 43, 43}, 1.0f, 0.9f), 0.5f, 8, 0.5f);
  });
  return clip;
}

// All three parts last 4.8 s: 16 * 0.3, 4 * 1.2 and 8 * 0.6. A change of tempo has to scale all of
// them.
AudioClipPtr MenuMusic() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return SoundsBand(synth, "MenuMusic", SoundsNotes({64, 67, 71, 67, 62, 66, 69, 66, 60, 64, 67, 64, 62, 66, 69, 74}, 0.3f, 0.7f),
                Waveform::Triangle, SoundsNotes({40, 38, 36, 38}, 1.2f, 0.9f), 0.6f, 8, 0.35f);
  });
  return clip;
}

// Rests count as notes in the length: 16 entries of 0.2 s make 3.2 s, matching 4 * 0.8 of bass and
// 8 * 0.4 of beats.
AudioClipPtr GameplayMusic() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return SoundsBand(synth, "GameplayMusic",
                SoundsNotes({62, kRest, 62, 65, 69, kRest, 67, 65, 60, kRest, 60, 64, 67, 65, 64, 60}, 0.2f, 0.8f),
                Waveform::Square, SoundsNotes({38, 38, 36, 36}, 0.8f, 0.9f), 0.4f, 8, 0.6f);
  });
  return clip;
}

// A single melody of 8 * 0.6 = 4.8 s with no bass or drums, so there is no other part to keep in
// step.
AudioClipPtr SadMusic() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sequence("SadMusic", Waveform::Sine, SoundsNotes({69, 65, 62, 64, 60, 57, 59, 57}, 0.6f, 0.5f),
                          Envelope{0.1f, 0.2f, 0.6f, 0.2f});
  });
  return clip;
}

// The fastest loop: 16 * 0.18, 4 * 0.72 and 8 * 0.36 each come to 2.88 s.
AudioClipPtr CarMusic() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return SoundsBand(synth, "CarMusic", SoundsNotes({64, 64, 67, 69, 71, 69, 67, 64, 62, 62, 64, 67, 69, 67, 64, 62}, 0.18f, 0.8f),
                Waveform::Saw, SoundsNotes({40, 40, 43, 38}, 0.72f, 0.9f), 0.36f, 8, 0.6f);
  });
  return clip;
}

// The notes differ in length, so they are listed directly and not through SoundsNotes. The entry
// with frequency and amplitude 0 is a 0.4 s pause before the closing phrase; the whole lasts 4 s.
AudioClipPtr MissionAccomplishedFanfare() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sequence("MissionAccomplished", Waveform::Square,
                          {{SoundsMidi(60), 0.3f, 0.5f},
                           {SoundsMidi(64), 0.3f, 0.5f},
                           {SoundsMidi(67), 0.3f, 0.5f},
                           {SoundsMidi(72), 1.2f, 0.6f},
                           {0.0f, 0.4f, 0.0f},
                           {SoundsMidi(67), 0.3f, 0.5f},
                           {SoundsMidi(72), 1.2f, 0.6f}},
                          kPad);
  });
  return clip;
}

// The notes add up to 2.5 s. AssignClips passes the clip's duration on to the sound manager, so a
// longer or shorter fanfare also changes CompletionSoundTIme.
AudioClipPtr VictoryFanfare() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sequence("Victory", Waveform::Triangle,
                          {{SoundsMidi(67), 0.2f, 0.6f},
                           {SoundsMidi(67), 0.2f, 0.6f},
                           {SoundsMidi(67), 0.2f, 0.6f},
                           {SoundsMidi(72), 0.6f, 0.7f},
                           {SoundsMidi(76), 0.4f, 0.7f},
                           {SoundsMidi(79), 0.9f, 0.8f}},
                          kPad);
  });
  return clip;
}

// HealthPickup plays the same four notes, but at 0.08 s each and not 0.3 s.
AudioClipPtr NextQuestSting() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sequence("NextQuestComing", Waveform::Sine, SoundsNotes({72, 76, 79, 84}, 0.3f, 0.6f), kPluck);
  });
  return clip;
}

AudioClipPtr Click() {
  static const AudioClipPtr clip =
      SoundsMake([](const AudioSynth& synth) { return synth.Tone("Click", Waveform::Square, 1800.0f, 0.04f, 0.4f, kHit); });
  return clip;
}

// A falling sine gives the body and a 0.06 s noise burst the contact. The parts are locals passed
// to Mix by address; only the mixed clip is kept.
AudioClipPtr Punch() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip thump = synth.Sweep("PunchThump", Waveform::Sine, 180.0f, 60.0f, 0.18f, 1.0f, kHit);
    AudioClip slap = synth.Noise("PunchSlap", 0.06f, 0.6f, 11u, kHit, 0.5f);
    return synth.Mix("Punch", {{&thump, 0.9f, 0.0f}, {&slap, 0.6f, 0.0f}});
  });
  return clip;
}

// The overtone at 1475 Hz is about 2.4 times the 620 Hz ring. A ratio that is not a whole number
// keeps the two from blending into one musical note, which makes the sound metallic.
AudioClipPtr MetalClank() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip ring =
        synth.Tone("ClankRing", Waveform::Triangle, 620.0f, 0.35f, 0.6f, Envelope{0.001f, 0.1f, 0.2f, 0.2f});
    AudioClip over =
        synth.Tone("ClankOver", Waveform::Sine, 1475.0f, 0.25f, 0.4f, Envelope{0.001f, 0.05f, 0.1f, 0.15f});
    AudioClip hit = synth.Noise("ClankHit", 0.03f, 0.7f, 12u, kHit);
    return synth.Mix("MetalClank", {{&ring, 0.7f, 0.0f}, {&over, 0.5f, 0.0f}, {&hit, 0.5f, 0.0f}});
  });
  return clip;
}

// Lower and longer than the clank, with one ring of 0.5 s and no overtone.
AudioClipPtr MetalHit() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip ring = synth.Tone("MetalRing", Waveform::Sine, 410.0f, 0.5f, 0.6f, Envelope{0.001f, 0.1f, 0.3f, 0.3f});
    AudioClip hit = synth.Noise("MetalThud", 0.08f, 0.8f, 13u, kHit, 0.3f);
    return synth.Mix("MetalHit", {{&ring, 0.7f, 0.0f}, {&hit, 0.6f, 0.0f}});
  });
  return clip;
}

AudioClipPtr Shot() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip crack = synth.Noise("ShotCrack", 0.12f, 1.0f, 21u, Envelope{0.001f, 0.03f, 0.3f, 0.08f}, 0.2f);
    AudioClip boom = synth.Sweep("ShotBoom", Waveform::Sine, 160.0f, 50.0f, 0.2f, 0.9f, kHit);
    return synth.Mix("Shot", {{&crack, 0.8f, 0.0f}, {&boom, 0.6f, 0.0f}});
  });
  return clip;
}

// Built like Shot, but both layers are shorter and quieter and the boom starts and ends lower, so
// the two can be told apart by ear.
AudioClipPtr EnemyShot() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip crack = synth.Noise("EnemyShotCrack", 0.1f, 0.9f, 22u, Envelope{0.001f, 0.03f, 0.3f, 0.06f}, 0.5f);
    AudioClip boom = synth.Sweep("EnemyShotBoom", Waveform::Sine, 120.0f, 45.0f, 0.16f, 0.8f, kHit);
    return synth.Mix("EnemyShot", {{&crack, 0.7f, 0.0f}, {&boom, 0.5f, 0.0f}});
  });
  return clip;
}

// One fast fall from 1600 to 300 Hz in a quarter of a second, with no noise layer.
AudioClipPtr LaserShot() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sweep("LaserShot", Waveform::Saw, 1600.0f, 300.0f, 0.25f, 0.5f, kHit);
  });
  return clip;
}

// All three layers start together. The crack is over after 0.15 s and the blast after 0.8 s, while
// the rumble of 1.4 s sets the length of the clip.
AudioClipPtr Explosion() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip rumble = synth.Noise("ExplosionRumble", 1.4f, 1.0f, 31u, Envelope{0.005f, 0.3f, 0.5f, 0.9f}, 0.92f);
    AudioClip blast =
        synth.Sweep("ExplosionBlast", Waveform::Sine, 90.0f, 30.0f, 0.8f, 1.0f, Envelope{0.002f, 0.2f, 0.4f, 0.5f});
    AudioClip crack = synth.Noise("ExplosionCrack", 0.15f, 0.8f, 32u, kHit);
    return synth.Mix("Explosion", {{&rumble, 0.9f, 0.0f}, {&blast, 0.8f, 0.0f}, {&crack, 0.5f, 0.0f}});
  });
  return clip;
}

// A short note and a longer, higher one: 0.07 + 0.25 = 0.32 s.
AudioClipPtr Coin() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sequence("Coin", Waveform::Square, {{SoundsMidi(83), 0.07f, 0.4f}, {SoundsMidi(88), 0.25f, 0.4f}}, kPluck);
  });
  return clip;
}

AudioClipPtr HealthPickup() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sequence("HealthPickUp", Waveform::Sine, SoundsNotes({72, 76, 79, 84}, 0.08f, 0.5f), kPluck);
  });
  return clip;
}

// The only sweep among the single-layer effects that rises, from 200 to 1200 Hz.
AudioClipPtr EnergyCharge() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sweep("EnergyCharger", Waveform::Triangle, 200.0f, 1200.0f, 0.8f, 0.5f, kPad);
  });
  return clip;
}

// A cascade of coins for the cash machine.
AudioClipPtr Atm() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip beep = synth.Tone("AtmBeep", Waveform::Square, 1200.0f, 0.12f, 0.3f, kPluck);
    AudioClip coin =
        synth.Sequence("AtmCoin", Waveform::Square, {{SoundsMidi(83), 0.06f, 0.35f}, {SoundsMidi(88), 0.2f, 0.35f}}, kPluck);
    // The one coin clip is layered three times, 0.12 s apart and each time quieter. It lasts 0.26
    // s, so the copies overlap, and the last ends at 0.44 + 0.26 = 0.7 s.
    return synth.Mix("ATM", {{&beep, 0.8f, 0.0f}, {&coin, 0.7f, 0.2f}, {&coin, 0.6f, 0.32f}, {&coin, 0.5f, 0.44f}});
  });
  return clip;
}

// Two tones of equal length, 392 and 494 Hz, about a major third apart, sound together as a
// two-note horn.
AudioClipPtr CarHorn() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip low = synth.Tone("HornLow", Waveform::Square, 392.0f, 0.5f, 0.4f, kPad);
    AudioClip high = synth.Tone("HornHigh", Waveform::Square, 494.0f, 0.5f, 0.3f, kPad);
    return synth.Mix("CarHorn", {{&low, 0.6f, 0.0f}, {&high, 0.6f, 0.0f}});
  });
  return clip;
}

// Squelch, garbled speech and squelch again.
AudioClipPtr PoliceRadioChatter() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip squelch = synth.Noise("RadioSquelch", 0.12f, 0.5f, 41u, kHit);
    AudioClip voice =
        synth.Sequence("RadioVoice", Waveform::Saw, SoundsNotes({50, 53, 48, kRest, 52, 50, 55, 48}, 0.1f, 0.4f), kPluck);
    // The start times follow from the lengths. The voice begins at 0.12 s, when the first squelch
    // ends, and its eight notes of 0.1 s run to 0.92 s; the closing squelch starts just after, at
    // 0.95 s. A longer voice needs a later squelch.
    return synth.Mix("PoliceRadioChatter", {{&squelch, 0.6f, 0.0f}, {&voice, 0.5f, 0.12f}, {&squelch, 0.6f, 0.95f}});
  });
  return clip;
}

AudioClipPtr MaleDie() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sweep("Die", Waveform::Saw, 220.0f, 90.0f, 0.7f, 0.5f, Envelope{0.02f, 0.1f, 0.7f, 0.3f});
  });
  return clip;
}

// The same length and envelope as MaleDie, but at more than twice the pitch and slightly quieter.
AudioClipPtr FemaleDie() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    return synth.Sweep("FemaleDie", Waveform::Saw, 520.0f, 220.0f, 0.7f, 0.45f, Envelope{0.02f, 0.1f, 0.7f, 0.3f});
  });
  return clip;
}

// The lambda is called on the spot to fill the static, so the clips are made once. Returning by
// value copies the list, and a caller may change its copy, but the clips in it stay shared.
std::vector<AudioClipPtr> MaleDialogs() {
  static const std::vector<AudioClipPtr> clips = [] {
    AudioSynth synth;
    const Envelope voice{0.02f, 0.05f, 0.7f, 0.1f};
    return std::vector<AudioClipPtr>{
        SoundsShare(synth.Sweep("MaleOuch", Waveform::Saw, 180.0f, 130.0f, 0.35f, 0.45f, voice)),
        SoundsShare(synth.Sweep("MaleHey", Waveform::Saw, 140.0f, 200.0f, 0.3f, 0.45f, voice)),
        SoundsShare(synth.Sequence("MaleHelp", Waveform::Saw, {{190.0f, 0.2f, 0.45f}, {160.0f, 0.35f, 0.45f}}, voice)),
    };
  }();
  return clips;
}

// Works like MaleDialogs, with higher voices at a slightly lower amplitude.
std::vector<AudioClipPtr> FemaleDialogs() {
  static const std::vector<AudioClipPtr> clips = [] {
    AudioSynth synth;
    const Envelope voice{0.02f, 0.05f, 0.7f, 0.1f};
    return std::vector<AudioClipPtr>{
        SoundsShare(synth.Sweep("FemaleOuch", Waveform::Saw, 420.0f, 300.0f, 0.35f, 0.4f, voice)),
        SoundsShare(synth.Sweep("FemaleScream", Waveform::Saw, 500.0f, 700.0f, 0.5f, 0.4f, voice)),
        SoundsShare(synth.Sequence("FemaleHelp", Waveform::Saw, {{450.0f, 0.2f, 0.4f}, {380.0f, 0.35f, 0.4f}}, voice)),
    };
  }();
  return clips;
}

// The thunder starts 0.15 s after the crackle and the zap and lasts 1.2 s, so it is the tail of a
// clip of 1.35 s.
AudioClipPtr LightningAttack() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip crackle = synth.Noise("LightningCrackle", 0.5f, 1.0f, 51u, Envelope{0.001f, 0.1f, 0.5f, 0.3f});
    AudioClip zap = synth.Sweep("LightningZap", Waveform::Square, 2400.0f, 200.0f, 0.4f, 0.4f, kHit);
    AudioClip thunder = synth.Noise("LightningThunder", 1.2f, 0.9f, 52u, Envelope{0.05f, 0.3f, 0.5f, 0.7f}, 0.95f);
    return synth.Mix("LightningAttack", {{&crackle, 0.6f, 0.0f}, {&zap, 0.5f, 0.0f}, {&thunder, 0.9f, 0.15f}});
  });
  return clip;
}

// The debris begins 0.05 s after the boom, so the impact is heard first.
AudioClipPtr GroundSmash() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip boom =
        synth.Sweep("SmashBoom", Waveform::Sine, 110.0f, 28.0f, 0.9f, 1.0f, Envelope{0.002f, 0.2f, 0.5f, 0.5f});
    AudioClip debris = synth.Noise("SmashDebris", 1.0f, 0.8f, 61u, Envelope{0.01f, 0.3f, 0.4f, 0.6f}, 0.85f);
    return synth.Mix("GroundSmash", {{&boom, 0.9f, 0.0f}, {&debris, 0.7f, 0.05f}});
  });
  return clip;
}

AudioClipPtr Footstep() {
  static const AudioClipPtr clip = SoundsMake([](const AudioSynth& synth) {
    AudioClip thud = synth.Sweep("StepThud", Waveform::Sine, 90.0f, 50.0f, 0.12f, 0.8f, kHit);
    AudioClip grit = synth.Noise("StepGrit", 0.06f, 0.4f, 71u, kHit, 0.7f);
    return synth.Mix("Footstep", {{&thud, 0.8f, 0.0f}, {&grit, 0.5f, 0.0f}});
  });
  return clip;
}

}  // namespace Sounds

AudioSource& AddMusic(GameObject& object, AudioClipPtr clip, bool loop) {
  AudioSource& source = object.AddComponent<AudioSource>();
  source.SetClip(std::move(clip));
  source.SetLoop(loop);
  // Playback follows the object's active state, so music is started and stopped by showing and
  // hiding its object.
  source.SetPlayOnEnable(true);
  return source;
}

// Covers the one-shot clips and the voice lists. The music fields hold objects instead of clips
// and are filled by BuildSoundPlayers.
void AssignClips(SoundManager& m) {
  m.DieSound = Sounds::MaleDie();
  m.FemaleDieSound = Sounds::FemaleDie();
  m.ShootSound = Sounds::Shot();
  m.EnemyShootSound = Sounds::EnemyShot();
  m.MetalHitSound = Sounds::MetalHit();
  m.CarHorn = Sounds::CarHorn();
  m.EnemyLaserShootSound = Sounds::LaserShot();
  m.PoliceRadioChatter = Sounds::PoliceRadioChatter();
  m.FemaleDialogs = Sounds::FemaleDialogs();
  m.MaleDialogs = Sounds::MaleDialogs();
  m.PickupSound = Sounds::Coin();
  m.HealthPickUpSound = Sounds::HealthPickup();
  m.MetalClankSound = Sounds::MetalClank();
  m.ATMSound = Sounds::Atm();
  m.EnergyChargerSound = Sounds::EnergyCharge();
  // Taken from the clip itself, so the time cannot drift from the fanfare that VictorySound plays.
  m.CompletionSoundTIme = static_cast<float>(Sounds::VictoryFanfare()->Duration());
}

void AssignClips(SFXPlayer& p) {
  p.LightningAttackSound = Sounds::LightningAttack();
  p.GroundSmashSound = Sounds::GroundSmash();
}

// Every object is owned by the scene; the returned pointers are plain and are valid only as long
// as those objects live.
SoundPlayers BuildSoundPlayers(Scene& scene) {
  GameObject& manager_object = scene.CreateObject("SoundManager");
  AudioSource& one_shots = manager_object.AddComponent<AudioSource>();
  SoundManager& manager = manager_object.AddComponent<SoundManager>();
  // The manager gets a reference to the source on its own object, apart from the sources of the
  // music objects.
  manager.AudioPlayer = one_shots.RefTo(&one_shots);
  AssignClips(manager);

  // Makes one music object under the manager. Clip and loop are set before the active state, and
  // the object's reference is returned because the manager's fields hold objects, not sources.
  auto music = [&](const char* name, AudioClipPtr clip, bool loop, bool shown) {
    GameObject& o = scene.CreateObject(name, &manager_object.GetTransform());
    AddMusic(o, std::move(clip), loop);
    o.SetActive(shown);
    return o.GetRef();
  };
  manager.BGM = music("BGM", Sounds::GameplayMusic(), true, true);
  manager.SadBGM = music("SadBGM", Sounds::SadMusic(), true, false);
  // Death silences the listener; the sad track is what is heard then.
  if (GameObject* sad = manager.SadBGM.Get())
    if (AudioSource* source = sad->GetComponent<AudioSource>()) source->SetIgnoreListenerVolume(true);
  // The three stings neither loop nor start shown, so each stays silent until its object is
  // activated.
  manager.NextQuestComingSound = music("NextQuestComingSound", Sounds::NextQuestSting(), false, false);
  manager.MissionAccomplishedSound =
      music("MissionAccomplishedSound", Sounds::MissionAccomplishedFanfare(), false, false);
  manager.VictorySound = music("VictorySound", Sounds::VictoryFanfare(), false, false);

  // A separate object with its own source, so these effects do not share the manager's one-shot
  // source.
  GameObject& sfx_object = scene.CreateObject("SFXPlayer");
  AudioSource& sfx_source = sfx_object.AddComponent<AudioSource>();
  SFXPlayer& sfx = sfx_object.AddComponent<SFXPlayer>();
  sfx.AudioPlayer = sfx_source.RefTo(&sfx_source);
  AssignClips(sfx);
  return SoundPlayers{&manager, &sfx};
}

}  // namespace mc
