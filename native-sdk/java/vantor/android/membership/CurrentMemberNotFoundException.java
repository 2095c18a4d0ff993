package vantor.android.membership;

import vantor.android.VantorException;

public class CurrentMemberNotFoundException extends VantorException {
    public CurrentMemberNotFoundException(String message) {
        super(message);
    }
}
