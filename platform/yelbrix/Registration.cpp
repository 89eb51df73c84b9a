// Makes the package's components known to form layouts.
#include "platform/vcl/DBClient.h"
#include "platform/vcl/FormLayout.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/yelbrix/DbTreeView.h"
#include "platform/yelbrix/DicHelp.h"
#include "platform/yelbrix/YelbrixLayouts.h"

// The static's initialiser runs the lambda on the first call and later calls skip it; the language
// makes concurrent first callers wait until it has finished. Should a registration throw, the
// static stays uninitialised and the next call runs the whole lambda again.
void RegisterYelbrixComponentClasses() {
  // Once, whoever comes first: the static initializer below or a caller.
  static const bool registered = [] {
    // The quoted names are the keys layouts use, so changing one breaks the layouts that contain
    // it, while a C++ member can be renamed freely along with its pointer here. Title and ShowCode
    // are plain fields without a setter, hence the lambdas that convert the layout value through
    // the context and assign it.
    RegisterComponentClass<TwwDbTreeView>("TwwDbTreeView", "TTreeView")
        .Reference("wwDataSet", &TwwDbTreeView::SetDataSet)
        .Reference("wwEditBh", &TwwDbTreeView::SetCodeEdit)
        .Reference("wwEditMc", &TwwDbTreeView::SetNameEdit)
        .Reference("wwAddChildButton", &TwwDbTreeView::SetAddChildButton)
        .Reference("wwAddChildMenuItem", &TwwDbTreeView::SetAddChildMenuItem)
        .Int("wwGradeTotal", &TwwDbTreeView::SetGradeTotal)
        .Bool("wwIfGrade", &TwwDbTreeView::SetIfGrade)
        .Custom("Title", [](TwwDbTreeView& t, const TLayoutValue& v, TLayoutContext& x) { t.Title = x.AsString(v); })
        .Custom("ShowCode", [](TwwDbTreeView& t, const TLayoutValue& v, TLayoutContext& x) { t.ShowCode = x.AsBool(v); })
        .Event("OnChanging", &TwwDbTreeView::OnChanging)
        .Event("OnChange", &TwwDbTreeView::OnChange)
        .Event("wwSaveFielding", &TwwDbTreeView::wwSaveFielding)
        .Event("wwBeforeAddDbTableSibling", &TwwDbTreeView::wwBeforeAddDbTableSibling)
        .Event("wwBeforeAddDbTableChildren", &TwwDbTreeView::wwBeforeAddDbTableChildren)
        .Event("wwShowExBhAndMcField", &TwwDbTreeView::wwShowExBhAndMcField)
        .Event("wwShowExBhAndMcNULL", &TwwDbTreeView::wwShowExBhAndMcNULL)
        .Event("wwRefreshTreeView", &TwwDbTreeView::wwRefreshTreeView);
    // Format needs a lambda because SetFormat takes the text and builds a TCodeFormat from it. The
    // setters and fields do not depend on one another and are first read together in Execute, so
    // the properties may arrive in any order.
    RegisterComponentClass<Tww_DicHelp>("Tww_DicHelp")
        .Custom("Format", [](Tww_DicHelp& d, const TLayoutValue& v, TLayoutContext& x) { d.SetFormat(x.AsString(v)); })
        .Bool("Graded", &Tww_DicHelp::SetGraded)
        .Custom("Title", [](Tww_DicHelp& d, const TLayoutValue& v, TLayoutContext& x) { d.Title = x.AsString(v); })
        .Custom("CodeField", [](Tww_DicHelp& d, const TLayoutValue& v, TLayoutContext& x) { d.CodeField = x.AsString(v); })
        .Custom("LevelField",
                [](Tww_DicHelp& d, const TLayoutValue& v, TLayoutContext& x) { d.LevelField = x.AsString(v); })
        .Custom("NameField", [](Tww_DicHelp& d, const TLayoutValue& v, TLayoutContext& x) { d.NameField = x.AsString(v); })
        .Reference("DataSet", &Tww_DicHelp::SetDataSet);
    // The value carries no information; it only gives the static something to be initialised with.
    return true;
  }();
  (void)registered;
}

namespace {

// Layouts of other folders name the tree and the picker without calling the
// function; the registry's standard tables are built on first use, so this
// is safe at static initialisation.
[[maybe_unused]] const bool registeredAtLoad = (RegisterYelbrixComponentClasses(), true);

}  // namespace
