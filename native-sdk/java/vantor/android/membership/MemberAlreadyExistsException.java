package vantor.android.membership;

import vantor.android.VantorException;

public class MemberAlreadyExistsException extends VantorException {
    public MemberAlreadyExistsException(String message) {
        super(message);
    }
}
