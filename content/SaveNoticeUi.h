// The on-screen "progress cannot be saved" notice: its own canvas above the scene's UI, a banner at the top.
#pragma once

namespace mc {

class Scene;

// Adds the notice ("SaveNoticeCanvas" with a hidden "SaveNoticeBanner"); the first one built stays for the
// rest of the run, later ones remove themselves.
void BuildSaveProblemNotice(Scene& scene);

}  // namespace mc
