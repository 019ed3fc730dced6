/*
 * Compiles a small JavaScript-like language into action bytecode in a single pass. The Lexer hands
 * out one token at a time, and the Parser looks at that token alone to decide what comes next.
 * Expressions become small Node trees which emit() walks in stack order, while statements write
 * straight into an ActionAssembler as they are parsed. Lexer, Parser and compile() share one error
 * string: empty means all is well, and the first message put there stops both parsing and
 * emission.
 */
#include "ScriptCompiler.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "ActionAssembler.h"

namespace kestrtest {

namespace {

// End is the default kind, so a freshly reset Token reads as the end of the source. A Number
// carries its value in number and leaves text empty; the other kinds use text.
struct Token {
  enum Kind { End, Number, String, Name, Punct } kind = End;
  std::string text;
  double number = 0;
};

class Lexer {
 public:
  // Keeps a reference, not a copy, so the source string must outlive the lexer.
  explicit Lexer(const std::string& s) : m_s(s) {}

  // Returns false only after setting the error. Reaching the end is a success that yields an End
  // token, and further calls keep yielding it.
  bool next(Token* t, std::string* error) {
    while (m_at < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_at]))) ++m_at;
    *t = Token();
    if (m_at >= m_s.size()) return true;
    const char c = m_s[m_at];
    // A dot starts a number only when a digit follows, as in ".5"; otherwise it falls through to
    // punctuation and means member access.
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && m_at + 1 < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_at + 1])))) {
      const char* begin = m_s.c_str() + m_at;
      char* end = nullptr;
      // The 0x prefix selects base 16, so "0x1F" gives 31. Everything else is read as decimal, so
      // a leading zero does not mean octal: "010" gives 10.
      t->number = (c == '0' && m_at + 1 < m_s.size() && (m_s[m_at + 1] == 'x' || m_s[m_at + 1] == 'X'))
                      ? static_cast<double>(std::strtoll(begin, &end, 16))
                      : std::strtod(begin, &end);
      t->kind = Token::Number;
      m_at += static_cast<size_t>(end - begin);
      return true;
    }
    if (c == '\'' || c == '"') return string(c, t, error);
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
      size_t start = m_at;
      while (m_at < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[m_at])) || m_s[m_at] == '_' || m_s[m_at] == '$'))
        ++m_at;
      t->kind = Token::Name;
      t->text = m_s.substr(start, m_at - start);
      return true;
    }
    // Has to come before the single-character test, which would otherwise split "==" into two "="
    // tokens and make a comparison look like an assignment.
    if (m_s.compare(m_at, 2, "==") == 0) {
      t->kind = Token::Punct;
      t->text = "==";
      m_at += 2;
      return true;
    }
    if (std::string("()[]{}.,;:=+-*/%<>!&|").find(c) != std::string::npos) {
      t->kind = Token::Punct;
      t->text = std::string(1, c);
      ++m_at;
      return true;
    }
    *error = "unexpected character '" + std::string(1, c) + "'";
    return false;
  }

 private:
  // Reads up to the same kind of quote that opened the text, so "it's" needs no escape. After a
  // backslash, n and t become newline and tab; any other character stands for itself, which is how
  // a quote or a backslash gets in.
  bool string(char quote, Token* t, std::string* error) {
    ++m_at;
    t->kind = Token::String;
    while (m_at < m_s.size() && m_s[m_at] != quote) {
      char c = m_s[m_at++];
      if (c == '\\' && m_at < m_s.size()) {
        c = m_s[m_at++];
        if (c == 'n') c = '\n';
        else if (c == 't') c = '\t';
      }
      t->text += c;
    }
    if (m_at >= m_s.size()) {
      *error = "unterminated text";
      return false;
    }
    ++m_at;
    return true;
  }

  const std::string& m_s;
  size_t m_at = 0;
};

// The layout of kids depends on kind. Member holds the object, then the key expression; Call and
// New hold the callee at 0 and the arguments from 1; Array holds its elements; Object pairs
// kids[i] with names[i]. A Function has no kids, as its body is already assembled by the time the
// node exists.
struct Node {
  enum Kind { Number, String, Literal, Name, Member, Call, New, Array, Object, Function, Unary, Binary } kind;
  double number = 0;
  std::string text;  // string, literal word, name, operator, function name
  std::vector<std::unique_ptr<Node>> kids;  // operands, callee then arguments, elements
  std::vector<std::string> names;           // object keys, function parameters
  std::unique_ptr<ActionAssembler> body;
  explicit Node(Kind k) : kind(k) {}
};
typedef std::unique_ptr<Node> NodePtr;

class Parser {
 public:
  // Reads the first token at once, so the error string must be empty beforehand.
  Parser(const std::string& source, std::string* error) : m_lex(source), m_error(error) { advance(); }

  bool program(ActionAssembler* out) {
    while (ok() && m_tok.kind != Token::End) statement(out);
    return ok();
  }

 private:
  bool ok() const { return m_error->empty(); }
  // Keeps the first error only, since later ones are usually consequences of it. The "near" part
  // is dropped when the token has no text, as for a number or the end of the source.
  void fail(const std::string& what) {
    if (ok()) *m_error = what + (m_tok.text.empty() ? "" : " near '" + m_tok.text + "'");
  }
  // Once an error is set the token turns into End, so no is() or word() test matches any more and
  // the recursive calls unwind without consuming further input.
  void advance() {
    if (ok()) m_lex.next(&m_tok, m_error);
    if (!ok()) m_tok = Token();
  }
  bool is(const char* punct) const { return m_tok.kind == Token::Punct && m_tok.text == punct; }
  bool word(const char* w) const { return m_tok.kind == Token::Name && m_tok.text == w; }
  void expect(const char* punct) {
    if (!is(punct)) fail(std::string("expected '") + punct + "'");
    advance();
  }
  std::string name() {
    std::string n = m_tok.text;
    if (m_tok.kind != Token::Name) fail("expected a name");
    advance();
    return n;
  }

  // Parses one statement and emits its code. The closing semicolon is optional after an
  // expression, an assignment or a return.
  void statement(ActionAssembler* out) {
    if (is("{")) {
      advance();
      while (ok() && !is("}") && m_tok.kind != Token::End) statement(out);
      expect("}");
      return;
    }
    if (is(";")) {
      advance();
      return;
    }
    if (word("for")) return forIn(out);
    if (word("if")) return ifElse(out);
    if (word("while")) return whileLoop(out);
    if (word("return")) {
      advance();
      if (is(";")) out->push({PushValue::undefined()});
      else emit(*expression(), out);
      out->returnValue();
      if (is(";")) advance();
      return;
    }
    if (word("function")) {
      advance();
      const std::string n = name();
      std::vector<std::string> params;
      ActionAssembler body;
      function(&params, &body);
      out->defineFunction(n, params, body);
      return;
    }
    // Assignment exists only here, not inside expressions: "=" has no precedence, so expression()
    // stops in front of it. "a = b = c" therefore stores b in a and then fails at the second "=".
    const bool local = word("var");
    if (local) advance();
    NodePtr target = expression();
    if (!ok()) return;
    if (is("=")) {
      advance();
      NodePtr value = expression();
      if (!ok()) return;
      store(*target, *value, local, out);
    } else {
      // The value of an expression statement is popped so that each statement leaves the stack as
      // it found it. Loops rely on this, forIn() above all, as it keeps its pending names on the
      // stack while the body runs.
      emit(*target, out);
      out->op(ActionOp::Pop);
    }
    if (is(";")) advance();
  }

  // The target is not emitted as a read: the name, or the object and key, goes on the stack first
  // and the value last, the order the set actions take them in.
  void store(const Node& target, const Node& value, bool local, ActionAssembler* out) {
    if (target.kind == Node::Name) {
      out->push({PushValue::string(target.text)});
      emit(value, out);
      if (local) out->setLocal();
      else out->setVar();
    } else if (target.kind == Node::Member) {
      emit(*target.kids[0], out);
      emit(*target.kids[1], out);
      emit(value, out);
      out->setMember();
    } else {
      fail("cannot assign to this");
    }
  }

  // The counter is never reset and is shared with nested function bodies, so no two labels of one
  // compilation collide.
  std::string label(const char* kind) { return std::string(kind) + "_" + std::to_string(m_labels++); }

  // Skips the keyword, then emits the test inverted, because the branch is taken on true: a false
  // test jumps to false_label and a true one falls through into the body.
  void condition(const std::string& false_label, ActionAssembler* out) {
    advance();
    expect("(");
    NodePtr test = expression();
    expect(")");
    if (!ok()) return;
    emit(*test, out);
    out->op(ActionOp::Not);
    out->branchIfTrue(false_label);
  }

  // An "else if" chain needs no case of its own, as the statement after else may itself be an if.
  // Both labels are placed even without an else, since the code already refers to them.
  void ifElse(ActionAssembler* out) {
    const std::string otherwise = label("else"), done = label("endif");
    condition(otherwise, out);
    statement(out);
    out->jump(done);
    out->label(otherwise);
    if (word("else")) {
      advance();
      statement(out);
    }
    out->label(done);
  }

  void whileLoop(ActionAssembler* out) {
    const std::string top = label("while"), done = label("endwhile");
    out->label(top);
    condition(done, out);
    statement(out);
    out->jump(top);
    out->label(done);
  }

  // for (k in e) s: the names pushed above a null, each stored in k until the null.
  void forIn(ActionAssembler* out) {
    advance();
    expect("(");
    if (word("var")) advance();
    const std::string k = name();
    if (!word("in")) fail("expected 'in'");
    advance();
    NodePtr object = expression();
    expect(")");
    if (!ok()) return;
    const std::string top = "forin_top_" + std::to_string(m_labels), done = "forin_done_" + std::to_string(m_labels);
    ++m_labels;
    // The object is evaluated once, before the loop label. With names "a" and "b" the stack holds
    // null and both names; each pass takes one off.
    emit(*object, out);
    out->enumObject();
    out->label(top);
    // The comparison consumes its operands, so it works on a copy, and the name stays for the
    // store below.
    out->op(ActionOp::Dup);
    out->push({PushValue::null()});
    out->op(ActionOp::EqT);
    out->branchIfTrue(done);
    out->push({PushValue::string(k)});
    // The name was on the stack before k, but setVar wants the variable first and its value on
    // top.
    out->op(ActionOp::Swap);
    out->setVar();
    statement(out);
    out->jump(top);
    out->label(done);
    // The branch to done leaves the terminating null behind; this removes it.
    out->op(ActionOp::Pop);
  }

  // Shared by function statements and function expressions. The body goes into its own assembler,
  // which the caller then passes to defineFunction.
  void function(std::vector<std::string>* params, ActionAssembler* body) {
    expect("(");
    while (ok() && !is(")")) {
      params->push_back(name());
      if (is(",")) advance();
    }
    expect(")");
    if (!is("{")) fail("expected '{'");
    statement(body);
  }

  NodePtr expression() { return binary(0); }

  // A higher number binds tighter. The -1 for anything else never exceeds the minimum of 0, so
  // tokens such as ")" or "=" end the expression.
  static int precedence(const std::string& op) {
    if (op == "|") return 1;
    if (op == "&") return 2;
    if (op == "==") return 3;
    if (op == "<" || op == ">") return 4;
    if (op == "+" || op == "-") return 5;
    if (op == "*" || op == "/" || op == "%") return 6;
    return -1;
  }

  // Precedence climbing. The strict comparison makes operators of equal rank group to the left: in
  // "8 - 3 - 2" the right operand is parsed with minimum 5, leaves the second "-" alone, and the
  // result is (8 - 3) - 2 = 3. In "1 + 2 * 3" the "*" at 6 exceeds 5, so 2 * 3 is taken first.
  NodePtr binary(int min) {
    NodePtr left = unary();
    while (ok() && m_tok.kind == Token::Punct && precedence(m_tok.text) > min) {
      NodePtr n(new Node(Node::Binary));
      n->text = m_tok.text;
      advance();
      n->kids.push_back(std::move(left));
      n->kids.push_back(binary(precedence(n->text)));
      left = std::move(n);
    }
    return left;
  }

  NodePtr unary() {
    if (is("-") || is("!")) {
      const std::string op = m_tok.text;
      advance();
      NodePtr operand = unary();
      // A minus before a number is folded into the constant, so "-5" is one push rather than a
      // subtraction from 0.
      if (op == "-" && operand && operand->kind == Node::Number) {
        operand->number = -operand->number;
        return operand;
      }
      NodePtr n(new Node(Node::Unary));
      n->text = op;
      n->kids.push_back(std::move(operand));
      return n;
    }
    return postfix(primary());
  }

  NodePtr postfix(NodePtr e) {
    while (ok()) {
      if (is(".")) {
        advance();
        // The name becomes a string key, so a.b and a["b"] build the same tree and yield the same
        // code.
        NodePtr key(new Node(Node::String));
        key->text = name();
        e = member(std::move(e), std::move(key));
      } else if (is("[")) {
        advance();
        NodePtr key = expression();
        expect("]");
        e = member(std::move(e), std::move(key));
      } else if (is("(")) {
        NodePtr call(new Node(Node::Call));
        call->kids.push_back(std::move(e));
        arguments(call.get());
        e = std::move(call);
      } else {
        break;
      }
    }
    return e;
  }

  static NodePtr member(NodePtr object, NodePtr key) {
    NodePtr n(new Node(Node::Member));
    n->kids.push_back(std::move(object));
    n->kids.push_back(std::move(key));
    return n;
  }

  // The callee must already be in kids[0], as the arguments are appended after it.
  void arguments(Node* call) {
    expect("(");
    while (ok() && !is(")")) {
      call->kids.push_back(expression());
      if (is(",")) advance();
      else if (!is(")")) fail("expected ',' or ')'");
    }
    expect(")");
  }

  NodePtr primary() {
    NodePtr n;
    if (m_tok.kind == Token::Number) {
      n.reset(new Node(Node::Number));
      n->number = m_tok.number;
      advance();
    } else if (m_tok.kind == Token::String) {
      n.reset(new Node(Node::String));
      n->text = m_tok.text;
      advance();
    } else if (word("true") || word("false") || word("null") || word("undefined")) {
      n.reset(new Node(Node::Literal));
      n->text = m_tok.text;
      advance();
    } else if (word("new")) {
      advance();
      n.reset(new Node(Node::New));
      // The dotted callee is gathered here and not by postfix(), which would take the "(" as a
      // call of the callee instead of the arguments of new. The parentheses may be left out.
      NodePtr callee(new Node(Node::Name));
      callee->text = name();
      while (ok() && is(".")) {
        advance();
        NodePtr key(new Node(Node::String));
        key->text = name();
        callee = member(std::move(callee), std::move(key));
      }
      n->kids.push_back(std::move(callee));
      if (is("(")) arguments(n.get());
    } else if (word("function")) {
      advance();
      n.reset(new Node(Node::Function));
      n->body.reset(new ActionAssembler);
      function(&n->names, n->body.get());
    } else if (m_tok.kind == Token::Name) {
      n.reset(new Node(Node::Name));
      n->text = name();
    } else if (is("(")) {
      advance();
      n = expression();
      expect(")");
    } else if (is("[")) {
      advance();
      n.reset(new Node(Node::Array));
      while (ok() && !is("]")) {
        n->kids.push_back(expression());
        if (is(",")) advance();
      }
      expect("]");
    } else if (is("{")) {
      advance();
      n.reset(new Node(Node::Object));
      while (ok() && !is("}")) {
        n->names.push_back(m_tok.kind == Token::String ? m_tok.text : m_tok.text);
        advance();
        expect(":");
        n->kids.push_back(expression());
        if (is(",")) advance();
      }
      expect("}");
    } else {
      fail("expected an expression");
      // Returns a placeholder rather than null, so callers can dereference the result after an
      // error; emit() then ignores it.
      n.reset(new Node(Node::Literal));
      n->text = "undefined";
    }
    return n;
  }

  // Whole values of magnitude below 2^31 are pushed as integers, so 3.0 becomes 3 while 0.5 stays
  // a double. Negative zero stays a double too, as an integer would lose its sign.
  static PushValue number(double x) {
    if (x == std::floor(x) && std::fabs(x) < 2147483648.0 && !(x == 0 && std::signbit(x)))
      return PushValue::integer(static_cast<int32_t>(x));
    return PushValue::number(x);
  }

  // Arguments are pushed last first, then their count.
  void pushArguments(const Node& n, size_t first, ActionAssembler* out) {
    // f(a, b) pushes b, a, 2, so arguments are also evaluated from right to left. Counting i one
    // above the index keeps the unsigned counter from wrapping when first is 0.
    for (size_t i = n.kids.size(); i > first; --i) emit(*n.kids[i - 1], out);
    out->push({PushValue::integer(static_cast<int32_t>(n.kids.size() - first))});
  }

  void emit(const Node& n, ActionAssembler* out) {
    if (!ok()) return;
    switch (n.kind) {
      case Node::Number: out->push({number(n.number)}); break;
      case Node::String: out->push({PushValue::string(n.text)}); break;
      case Node::Literal:
        if (n.text == "true" || n.text == "false") out->push({PushValue::boolean(n.text == "true")});
        else if (n.text == "null") out->push({PushValue::null()});
        else out->push({PushValue::undefined()});
        break;
      case Node::Name:
        out->push({PushValue::string(n.text)});
        out->getVar();
        break;
      case Node::Member:
        emit(*n.kids[0], out);
        emit(*n.kids[1], out);
        out->getMember();
        break;
      case Node::Call: {
        const Node& callee = *n.kids[0];
        pushArguments(n, 1, out);
        if (callee.kind == Node::Name) {
          out->push({PushValue::string(callee.text)});
          out->callFunc();
        } else if (callee.kind == Node::Member) {
          emit(*callee.kids[0], out);
          emit(*callee.kids[1], out);
          out->callMethod();
        } else {
          // A callee that is neither a name nor a member, such as a function expression, is called
          // through its value, with undefined in place of a method name.
          emit(callee, out);
          out->push({PushValue::undefined()});
          out->callMethod();
        }
        break;
      }
      case Node::New: {
        const Node& callee = *n.kids[0];
        pushArguments(n, 1, out);
        if (callee.kind == Node::Name) {
          out->push({PushValue::string(callee.text)});
          out->swfNew();
        } else {
          // primary() builds the callee of new only as a Name or a Member, so both kids exist
          // here.
          emit(*callee.kids[0], out);
          emit(*callee.kids[1], out);
          out->newMethod();
        }
        break;
      }
      case Node::Array:
        pushArguments(n, 0, out);
        out->declArray();
        break;
      case Node::Object:
        // Unlike arguments, pairs go in source order: {a: 1, b: 2} pushes "a", 1, "b", 2 and then
        // the count 2.
        for (size_t i = 0; i < n.kids.size(); ++i) {
          out->push({PushValue::string(n.names[i])});
          emit(*n.kids[i], out);
        }
        out->push({PushValue::integer(static_cast<int32_t>(n.kids.size()))});
        out->declObj();
        break;
      case Node::Function: out->defineFunction("", n.names, *n.body); break;
      case Node::Unary:
        if (n.text == "-") {
          out->push({PushValue::integer(0)});
          emit(*n.kids[0], out);
          out->op(ActionOp::Sub);
        } else {
          emit(*n.kids[0], out);
          out->op(ActionOp::Not);
        }
        break;
      case Node::Binary: {
        emit(*n.kids[0], out);
        emit(*n.kids[1], out);
        const std::string& op = n.text;
        // The final GtT stands for ">", the one operator in precedence() that the chain does not
        // test.
        out->op(op == "+" ? ActionOp::AddT : op == "-" ? ActionOp::Sub : op == "*" ? ActionOp::Mul
              : op == "/" ? ActionOp::Div : op == "%" ? ActionOp::Mod : op == "|" ? ActionOp::BitOr
              : op == "&" ? ActionOp::BitAnd : op == "==" ? ActionOp::EqT : op == "<" ? ActionOp::LtT
              : ActionOp::GtT);
        break;
      }
    }
  }

  Lexer m_lex;
  Token m_tok;
  std::string* m_error;
  int m_labels = 0;
};

}  // namespace

std::vector<unsigned char> ScriptCompiler::compile(const std::string& source) {
  // Must precede the Parser, which would take a message left from an earlier compile as its own
  // failure. On error the partly assembled code is dropped and an empty vector returned.
  m_error.clear();
  ActionAssembler out;
  Parser parser(source, &m_error);
  if (!parser.program(&out)) return {};
  return out.bytes(true);
}

}  // namespace kestrtest
