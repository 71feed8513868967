// lang/ecmascript/parser/ES_TokenFilter.cpp
// Line terminators removed, remembered or turned into ';' between the lexer and the parser.
#include "lang/ecmascript/parser/ES_TokenFilter.h"

#include "lang/ecmascript/parser/ES_Token.h"

int ES_TokenFilter::NextToken(ES_TokenValue& value)
{
    if (function_body) {
        function_body = false;
        return JS_FUNCTION_BODY;
    }
    int token = lexer.Scan(division, value);
    if (newline_significant) {
        newline_significant = false;
        if (token == JS_LINE_TERM)
            return ';';  // the newline-seen flag keeps the value it had for the keyword
        // The token follows the keyword on its line: no line end came
        // before it, so no ';' may be supplied in front of it.
        newline_seen = false;
        return token;
    }
    newline_seen = false;
    while (token == JS_LINE_TERM) {
        newline_seen = true;
        token = lexer.Scan(division, value);
    }
    return token;
}
