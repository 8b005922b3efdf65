// The one variable class. Setting a value changes the kind and the value of that kind; the
// values of the other kinds keep what they held.
#ifndef PLAYER_DOCUMENT_C_QUELT_VARIABLE_H
#define PLAYER_DOCUMENT_C_QUELT_VARIABLE_H

#include "player/document/IVQVariable.h"

class CQueltVariable : public IVQVariable
{
public:
    enum E_KIND
    {
        EK_STRING = 0,
        EK_INT = 1,
        EK_FLOAT = 2
    };

    // An integer variable of value 0 with an empty name.
    CQueltVariable();

    const char* getName() override { return Name.c_str(); }
    const tarn::core::stringc& getNameString() override { return Name; }
    bool isString() override { return Kind == EK_STRING; }
    bool isInt() override { return Kind == EK_INT; }
    bool isFloat() override { return Kind == EK_FLOAT; }
    void assignValue(IVQVariable* other) override;
    // Takes the source's value without copying its text.
    void takeValue(CQueltVariable& source);
    // Integers and floats are written into the text, which they replace; a float with no
    // fraction reads as an integer, others with six decimals.
    const char* getString() override;
    // A text reads as the C runtime's atoi, saturating; a float truncates toward zero.
    tarn::s32 getInt() override;
    tarn::f32 getFloat() override;
    void setString(const char* text) override;
    void setInt(tarn::s32 value) override;
    void setFloat(tarn::f32 value) override;
    // Naming a variable that was named before is a rename.
    void setName(const char* name) override;

    // The renames of this process so far: an index of variables by name is stale once this
    // changed since it was built.
    static tarn::u32 getRenameCount();

private:
    tarn::core::stringc Name;
    E_KIND Kind;
    tarn::core::stringc Text;
    tarn::s32 IntValue;
    tarn::f32 FloatValue;
    bool Named = false;
};

#endif // PLAYER_DOCUMENT_C_QUELT_VARIABLE_H
