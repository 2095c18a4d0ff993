package vantor.android.membership;

import vantor.android.VantorException;

public class MemberProfileAccessDeniedException extends VantorException {
    public MemberProfileAccessDeniedException(String message) {
        super(message);
    }
}
