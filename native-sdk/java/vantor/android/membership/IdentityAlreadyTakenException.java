package vantor.android.membership;

import vantor.android.VantorException;

public class IdentityAlreadyTakenException extends VantorException {
    public IdentityAlreadyTakenException(String message) {
        super(message);
    }
}
