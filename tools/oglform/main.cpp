// oglform: dump, convert and check component descriptions.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "platform/model/ClassInfo.h"
#include "platform/storedform/StoredForm.h"
#include "tools/oglform/Application.h"
#include "tools/oglform/Files.h"
#include "tools/oglform/Render.h"
  // The file a read error is in: the first file argument of every command.
  std::string source;
  for (const std::string& a : args) {
    if (a.rfind("--", 0) != 0) {
      source = a;
      break;
    }
  }
  try {
    // Converting works on the encodings alone; checking and dumping make windows
    // only for descriptions of windowed controls, and then keep the toolkit quiet.
    std::shared_ptr<void> application;
    if (command == "render" || (command != "convert" && HoldsWindowedControls(source))) {
      if (command != "render") QuietToolkit();
      application = PrepareApplication(argc, argv);
    }
    return cmd->Run(args);
  } catch (const TUsageError& e) {
    std::cerr << "oglform " << command << ": " << e.Message << "\n" << cmd->Help;
    return 2;
  } catch (const EReadError& e) {
    std::cerr << source << (e.Position().IsText ? ":" : ": ") << e.what() << "\n";
    return 1;
  } catch (const Exception& e) {
    std::cerr << "oglform " << command << ": " << e.what() << "\n";
    return 1;
  }
}
