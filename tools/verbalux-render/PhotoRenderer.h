// One photo in, one picture out, through a render pipeline kept for the whole run (as the
// application keeps its one stamper), with the crop frame lying over the photo as the main
// screen shows it.
#pragma once

#include <string>

#include "Classes/Crop/CropFrame.h"
#include "Classes/Main/RenderPipeline.h"
#include "ToolSettings.h"

namespace vx::render_tool {

class PhotoRenderer {
 public:
  explicit PhotoRenderer(const Settings& s);

  // Writes the picture of photo ("-": standard input) to output ("-": standard output); false
  // with error set (one line) when anything failed. summary gets " (W x H, seed N)"; notices
  // gets a line per word left out.
  bool render(const std::string& photoPath, const std::string& output, std::string* error,
              std::string* summary, std::vector<std::string>* notices);

 private:
  RenderPipeline::Sources sources();
  void installPhoto(const ImageRef& photo);
  ImageRef renderPicture(const ImageRef& photo, const std::string& name, std::string* error,
                         std::vector<std::string>* notices);
  // One run of the pipeline's worker on photo; false with error set when nothing was rendered.
  bool runWorker(const ImageRef& photo, const std::string& name, std::string* error,
                 std::vector<std::string>* notices);
  bool write(const Image& picture, const std::string& output, std::string* error) const;

  const Settings& s_;
  CropFrame frame_;
  RenderPipeline pipeline_;
  bool firstRender_ = true;
};

}  // namespace vx::render_tool
