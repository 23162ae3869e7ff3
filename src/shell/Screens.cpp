#include "Screens.h"

#include "Forms.h"
#include "UHint.h"

// Screens still being built are skipped until they exist; the order stays fixed:
// topic selection, setup, hint, results table, test, the two test summaries,
// matching, true/false, picture tasks and the three task windows.
#if __has_include("USelect.h")
#include "USelect.h"
#define HAVE_SELECT 1
#endif
#if __has_include("USetup.h")
#include "USetup.h"
#define HAVE_SETUP 1
#endif
#if __has_include("UTabulka.h")
#include "UTabulka.h"
#define HAVE_TABULKA 1
#endif
#if __has_include("UTest.h")
#include "UTest.h"
#define HAVE_TEST 1
#endif
#if __has_include("UTestSum.h")
#include "UTestSum.h"
#define HAVE_TESTSUM 1
#endif
#if __has_include("UTestSum2.h")
#include "UTestSum2.h"
#define HAVE_TESTSUM2 1
#endif

#include "UFoto.h"
#include "UObrazek.h"
#include "UObrazky.h"
#include "UPlocha.h"
#include "USpoj.h"
#include "USpravne.h"

void CreateScreens() {
#ifdef HAVE_SELECT
    Application->CreateForm(wndSelect);
#endif
#ifdef HAVE_SETUP
    Application->CreateForm(wndSetup);
#endif
    Application->CreateForm(wndHint);
#ifdef HAVE_TABULKA
    Application->CreateForm(wndTabulka);
#endif
#ifdef HAVE_TEST
    Application->CreateForm(wndTest);
#endif
#ifdef HAVE_TESTSUM
    Application->CreateForm(wndTestSum);
#endif
#ifdef HAVE_TESTSUM2
    Application->CreateForm(wndTestSum2);
#endif
    Application->CreateForm(wndSpoj);
    Application->CreateForm(wndSpravne);
    Application->CreateForm(wndObrazky);
    Application->CreateForm(wndObrazek);
    Application->CreateForm(wndPlocha);
    Application->CreateForm(wndFoto);
}
