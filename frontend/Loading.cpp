// The plain loader: start the load, then mirror its progress on the filler.
#include "frontend/Loading.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"

namespace mc {

void Loading::OnStart() {
  if (LoadDefaultScene) InitiateLoading();
}

void Loading::OnUpdate() {
  if (!IsLoading || !LoaderSync) return;
  if (Image* filler = LoadingFiller.Get()) filler->SetFillAmount(LoaderSync->Progress());
}

void Loading::InitiateLoading() {
  // A second load of the same scene would build it twice and activate it twice.
  if (IsLoading) return;
  LoaderSync = GetEngine().LoadSceneAsync(DefaultSceneIndex);
  IsLoading = true;
}

void Loading::InitiateLoading(int /*index*/) { InitiateLoading(); }

}  // namespace mc
