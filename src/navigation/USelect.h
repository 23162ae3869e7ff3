#pragma once
// The topic selection screen, the program's main form: five topic groups on the
// left, the topics of the chosen group on the right. Choosing a topic prepares
// the setup screen for it and switches there.
#include "ScreenForm.h"

#include <array>
#include <cstdint>
#include <memory>

class TwndSelect : public TScreenForm {
  public:
    explicit TwndSelect(TComponent* owner);
    ~TwndSelect() override;

    TImageButton* ibKonec;
    TImage* imgZahlavi;
    TExtImage* Typ1;
    TExtImage* Typ2;
    TExtImage* Typ3;
    TExtImage* Typ4;
    TExtImage* Typ5;
    TImageButton* Hra1;
    TImageButton* Hra2;
    TImageButton* Hra3;
    TImageButton* Hra4;
    TImageButton* Hra5;
    TImageButton* Hra6;
    TImageList imglstTyp{300, 53};

    std::uint8_t SelectedGroup = 0;     // 0 until the first choice
    std::array<TExtImage*, 6> Typ{};    // by group number 1..5; [0] unused
    std::array<TImageButton*, 7> Hra{}; // by position 1..6; [0] unused

    // Topic number of a button position in a group: position + the group's offset.
    static int TopicOf(int group, int position);
    // How many topics a group has (its buttons from Hra1 on are in use).
    static int TopicCount(int group);

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void FormPaint(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void TypClick(TObject* sender);
    void HraClick(TObject* sender);
    void imgZahlaviClick(TObject* sender);
    void ibKonecClick(TObject* sender);

  private:
    std::unique_ptr<TBitmap> background_;
    // Normal and hover picture of topic t at [2(t-1)] and [2(t-1)+1].
    std::array<std::unique_ptr<TBitmap>, 36> topicBitmaps_;
};

extern TwndSelect* wndSelect;
