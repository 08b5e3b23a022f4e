// A save of the scanning configuration: the 188 keys written in one save, the catalogue rebuilt
// and the scanning reloaded, its configuration window filled again. It happens on every
// keystroke in the configuration window.

#include "card_list.h"
#include "card_names.h"
#include "ini_file.h"
#include "scanning_fakes.h"
#include "scanning_logic.h"
#include "scrolling_mod.h"
#include "scrolling_mod_configuration.h"
#include "settings_store.h"
#include "test_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The shipped settings file (in the sources or beside the built program) when there is one,
// else the test file with a scanning setup.
struct Fixture : ScanningWindowHarness {
    Fixture() {
        const QString shipped = QFile::exists(RUVO_SHIPPED_SETTINGS) ? RUVO_SHIPPED_SETTINGS
                                : QFile::exists(RUVO_BUILT_SETTINGS) ? RUVO_BUILT_SETTINGS
                                                                     : QString();
        if (!shipped.isEmpty()) {
            QFile::remove(settings.path());
            QFile::copy(shipped, settings.path());
            source = "shipped settings file";
        } else {
            ScrollConfiguration config;
            const QStringList& names = allCardNames();
            for (int i = 0; i < names.size(); ++i) {
                config.scrolling.append(i % 3 == 0);
                config.categories.append(i < 20 ? "Bouger" : i < 55 ? "" : "Procedures");
            }
            config.options = {true, false, "1000", "Bip", "1000", "Non"};
            IniFile ini = IniFile::load(settings.path());
            writeScrollConfiguration(ini, config);
            ini.save();
            source = "test settings file with the scanning keys";
        }
        showWindow();
    }

    const char* source = "";
};

// A tick of a card's flag in the configuration window: save, rebuild, reload.
void BM_ScanningConfigurationSave(benchmark::State& state) {
    Fixture f;
    state.SetLabel(f.source);
    auto* flag = f.window->configuration().findChild<QCheckBox*>("AV_10_Check");
    for (auto _ : state)
        flag->click();
    if (!f.cards->isValid())
        state.SkipWithError(f.cards->error().toStdString().c_str());
}
BENCHMARK(BM_ScanningConfigurationSave)->Unit(benchmark::kMillisecond);

// A letter typed into a category box.
void BM_ScanningCategoryKeystroke(benchmark::State& state) {
    Fixture f;
    state.SetLabel(f.source);
    auto* box = f.window->configuration().findChild<QLineEdit*>("AV_1_Text");
    int n = 0;
    for (auto _ : state)
        box->setText(QStringLiteral("Cat%1").arg(++n % 2));
}
BENCHMARK(BM_ScanningCategoryKeystroke)->Unit(benchmark::kMillisecond);

// The parts of a save on their own.
void BM_ScanningSaveParts(benchmark::State& state) {
    Fixture f;
    state.SetLabel(f.source);
    Scrolling_Mod_Configuration& config = f.window->configuration();
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: {
            IniFile ini = f.store.load();
            writeScrollConfiguration(ini, config.configuration());
            f.store.save(ini);
            break;
        }
        case 1:
            f.cards->init();
            break;
        case 2:
            f.window->load_scrollConfiguration();
            break;
        }
    }
}
BENCHMARK(BM_ScanningSaveParts)
    ->ArgName("write0_catalogue1_reload2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
