// The main screen's controller: it builds the screen (photo view, crop menu, preset and style
// menus, fine-tune menu, header and footer), carries out the eight toolbar actions and the
// menus' close actions, asks the render pipeline for every new picture and shows it, and keeps
// the working state across background periods and restarts.
//
// Every change that needs a new picture goes through renderPreviewAndShowActivity: the whole
// application ignores touches until the preview is on screen, so at most one render is in
// flight and nothing on the main thread touches the pipeline meanwhile.
//
// Photos come in from the picker, the command line, a file dropped on the window and the
// clipboard; each is treated as a picked photo. One that cannot be read gives an alert and
// leaves the photo and the picture as they were.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Main/RenderPipeline.h"
#include "Classes/Presets/PresetMenu.h"
#include "Platform/Foundation/Notifications.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ViewController.h"
#include "WordController/WordController.h"

namespace vx {

class Control;
class CropMenu;
class FinetuneMenu;
class FotoView;
class MainView;
class VerbaluxPreset;

class MainController : public ViewController,
                       public ImagePickerControllerDelegate,
                       public PresetMenuDelegate,
                       public WordControllerDelegate {
 public:
  // How long quitting waits for a render in flight before it saves what it has.
  static constexpr double kQuitRenderWaitSeconds = 20;
  // What a screen reader says of the rendered picture: the words it is made of, each once.
  static std::string mosaicDescription(const std::vector<std::string>& words);

  // `sources` replaces parts of the pipeline's inputs (tests: a smaller pixel budget).
  explicit MainController(RenderPipeline::Sources sources = {});
  ~MainController() override;

  // The render request: switches touches off, starts the worker and returns at once. The
  // finished block runs on the main thread after the preview is shown. No current preset: no
  // effect at all.
  void renderPreviewAndShowActivity(bool showActivity, bool recreateWords,
                                    ImageRef newOriginalImage, bool updateCrop,
                                    std::function<void()> finishedBlock);
  bool isRendering() const { return isRendering_; }
  // The flag the share screen's image providers set while they run.
  std::atomic<bool>& isRenderingFlag() { return isRendering_; }

  // Toolbar and menu actions.
  void onButtonCamera(Control* sender);
  void onButtonLoad(Control* sender);
  void onButtonSave(Control* sender);
  void onButtonInfo(Control* sender);
  void onButtonCrop(Control* sender);
  void onButtonCropClose(Control* sender);
  void onButtonSetCrop(Control* sender);
  void onButtonText(Control* sender);
  void onButtonPreset(Control* sender);
  void onButtonPresetClose(Control* sender);
  void onButtonFinetune(Control* sender);
  void onButtonFinetuneClose(Control* sender);
  void onButtonFinetuneRender(Control* sender);
  void onButtonFinetuneChanged(Control* sender);
  void dismissModalViewControllerAnimatedYes();

  // Picker delegate.
  void didFinishPickingMediaWithInfo(ImagePickerController* picker,
                                     const PickedMediaInfo& info) override;
  void imagePickerControllerDidCancel(ImagePickerController* picker) override;

  // Preset menu and word set screen reports.
  void presetMenuDidSelectPresetData(const std::shared_ptr<PresetData>& preset) override;
  void presetMenuDidChangePresetData(const std::shared_ptr<PresetData>& preset,
                                     const std::optional<std::string>& info) override;
  void didSelectWords(WordController* wordController, const WordSet& words) override;

  // Lifecycle (registered with the application's notifications at creation).
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
  // Quitting: waits (bounded) for a render in flight, then saves as when leaving.
  void applicationWillTerminate();
  // The session is ending (logout): saves as when quitting, keeping everything held.
  void saveStateNow();
  ImageRef loadOriginalImageFromDisk() const;
  void saveOriginalImageToDisk() const;

  // Photos from the desktop. A file that cannot be read shows an alert; false then.
  bool openPhotoFile(const std::string& path);
  // The first of `paths` that can be read (command line, a drop); the others are ignored.
  bool openPhotoFiles(const std::vector<std::string>& paths);
  // A photo taken in: rendered as a picked photo (after the render in flight, if any).
  void takePhoto(ImageRef photo);
  // Shown instead of the saved photo by the first render (the command line's photo).
  void setInitialPhoto(ImageRef photo) { initialPhoto_ = std::move(photo); }
  // Closes the open menu, if any (Esc); true when one was closed.
  bool closeOpenMenu();

  // The parts, for the application and tests.
  RenderPipeline& pipeline() { return *pipeline_; }
  MainView* mainView() const { return mainView_.get(); }
  FotoView* fotoView() const { return fotoView_.get(); }
  CropMenu* cropMenu() const { return cropMenu_.get(); }
  FinetuneMenu* finetuneMenu() const { return finetuneMenu_.get(); }
  PresetMenu* presetsMenu() const { return presetsMenu_.get(); }
  MenuView* openMenu() const { return openMenu_; }
  // The preset menu's current preset (null before the screen is built).
  VerbaluxPreset* currentPreset() const;
  // Renders finished since creation (tests and benchmarks wait on it).
  int renderCount() const { return renderCount_; }

 protected:
  void loadView() override;

 private:
  void buildMenus();
  void wireButtons();
  void presentNavigationScreen(std::shared_ptr<ViewController> screen, const std::string& title,
                               bool cancelButton);
  void presentPicker(ImagePickerSourceType source);
  void animateFotoCenter(float y);
  void showEditingMenu(MenuView* menu);
  void hideEditingMenu(MenuView* menu);
  void startPendingPhoto();
  void installNewOriginalImage(const ImageRef& photo);
  void finishRender(bool rendered, const std::function<void()>& finishedBlock);
  void saveState();
  // Runs the main loop until the render in flight is done (bounded); false if it is not.
  bool waitForRender();
  void applyFinetuneValues();
  void showRefusal(const std::string& message);

  std::unique_ptr<RenderPipeline> pipeline_;
  RenderPipeline::Sources sources_;
  std::shared_ptr<MainView> mainView_;
  std::shared_ptr<FotoView> fotoView_;
  std::shared_ptr<CropMenu> cropMenu_;
  std::shared_ptr<FinetuneMenu> finetuneMenu_;
  std::shared_ptr<PresetMenu> presetsMenu_;
  // The menu shown now (they slide over the footer, so one at a time).
  MenuView* openMenu_ = nullptr;
  std::atomic<bool> isRendering_{false};
  ImageRef initialPhoto_;
  ImageRef pendingPhoto_;
  bool stateSaved_ = false;
  int renderCount_ = 0;
};

}  // namespace vx
