/*
 * Keeps the login in use behind a pointer that is never null; a login set here is not owned and
 * must outlive its use.
 */
#include "menu/state/MenuMainLoginSeams.h"

namespace seam {
namespace {
MenuMainLogin s_waitingLogin;
MenuMainLogin* s_login = &s_waitingLogin;
}  // namespace

MenuMainLogin& MenuMainLoginPages() { return *s_login; }
void SetMenuMainLogin(MenuMainLogin* login) { s_login = login ? login : &s_waitingLogin; }

}  // namespace seam
