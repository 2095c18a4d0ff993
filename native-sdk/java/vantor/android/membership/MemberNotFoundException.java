package vantor.android.membership;

import vantor.android.VantorException;

public class MemberNotFoundException extends VantorException {
    public MemberNotFoundException(String message) {
        super(message);
    }
}
